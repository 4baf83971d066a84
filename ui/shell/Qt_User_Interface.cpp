/*
 * Puts the program's messages, questions and file choices on the screen through Qt's modal
 * dialogs, converting between std::string and QString on the way in and out. A cancelled input box
 * or file dialog comes back as nullopt, so callers can tell it from an empty text. Notifications
 * take another path: post_message stores them in a queue and wakes the thread this object lives
 * on, where deliver drains the queue into the handler. An atomic flag joins the two and keeps at
 * most one wake-up outstanding for a batch.
 */
#include "Qt_User_Interface.h"

#include "Workspace.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>

// The input alternates description and patterns, split at the bars. "MIDI file|*.mid;*.midi"
// becomes "MIDI file (*.mid *.midi)", and several entries are joined with ";;".
QString qt_file_filter(const std::string& filter) {
    QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    // Steps over pairs; the i + 1 test drops a last description that has no patterns after it.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        // Qt finds the patterns in the parentheses of the description; add them when it has none.
        if (!description.contains('(')) description += " (" + patterns + ")";
        filters << description;
    }
    return filters.join(";;");
}

// The first pattern with a plain extension wins: "MIDI file (*.mid *.midi)" gives ".mid". "*.*"
// does not match and gives an empty string, so nothing is appended to a file name.
std::string filter_extension(const QString& selected_filter) {
    static const QRegularExpression pattern(R"(\*(\.[A-Za-z0-9]+))");
    auto match = pattern.match(selected_filter);
    return match.hasMatch() ? match.captured(1).toStdString() : std::string();
}

namespace {

QString title() {
    return QString::fromUtf8(application_title);
}

// The model writes carriage returns where a line break belongs.
QString message_text(const std::string& text) {
    return QString::fromStdString(text).replace('\r', '\n');
}

} // namespace

TQt_User_Interface::TQt_User_Interface(QObject* parent) : QObject(parent) {}

void TQt_User_Interface::show_message(const std::string& text) {
    QMessageBox::information(window_, title(), message_text(text));
}

TAnswer TQt_User_Interface::ask(const std::string& text, TButtons buttons, TAnswer) {
    QMessageBox::StandardButtons offered;
    switch (buttons) {
    case TButtons::ok:
        offered = QMessageBox::Ok;
        break;
    case TButtons::ok_cancel:
        offered = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case TButtons::yes_no:
        offered = QMessageBox::Yes | QMessageBox::No;
        break;
    case TButtons::yes_no_cancel:
        offered = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    // Maps Qt's button back to the answer; a result other than Ok, Yes or No counts as cancel.
    switch (QMessageBox::question(window_, title(), message_text(text), offered)) {
    case QMessageBox::Ok:
        return TAnswer::ok;
    case QMessageBox::Yes:
        return TAnswer::yes;
    case QMessageBox::No:
        return TAnswer::no;
    default:
        return TAnswer::cancel;
    }
}

std::optional<std::string> TQt_User_Interface::input_box(const std::string& caption,
                                                         const std::string& prompt,
                                                         const std::string& default_text) {
    bool ok = false;
    QString text =
        QInputDialog::getText(window_, QString::fromStdString(caption), QString::fromStdString(prompt),
                              QLineEdit::Normal, QString::fromStdString(default_text), &ok);
    // The flag decides, not the text: an empty text confirmed with OK is still an answer.
    if (!ok) return std::nullopt;
    return text.toStdString();
}

std::optional<std::string> TQt_User_Interface::choose_file_to_open(const std::string& caption,
                                                                   const std::string& filter,
                                                                   const std::string& folder) {
    QString path = QFileDialog::getOpenFileName(window_, QString::fromStdString(caption),
                                                QString::fromStdString(folder), qt_file_filter(filter));
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

std::optional<std::string> TQt_User_Interface::choose_file_to_save(const std::string& caption,
                                                                   const std::string& filter,
                                                                   const std::string& folder,
                                                                   const std::string& default_name) {
    QString start = QString::fromStdString(folder);
    // Joining folder and name makes the dialog open in that folder with the name already filled
    // in.
    if (!default_name.empty()) start = QDir(start).filePath(QString::fromStdString(default_name));
    QString selected;
    QString path = QFileDialog::getSaveFileName(window_, QString::fromStdString(caption), start,
                                                qt_file_filter(filter), &selected);
    if (path.isEmpty()) return std::nullopt;
    // A name typed without extension takes the one of the chosen file type.
    if (QFileInfo(path).suffix().isEmpty()) path += QString::fromStdString(filter_extension(selected));
    return path.toStdString();
}

// Queued calls run in here too, so deliver and the handler may be entered before this returns.
void TQt_User_Interface::process_events() {
    QCoreApplication::processEvents();
}

void TQt_User_Interface::post_message(int message, std::intptr_t first, std::intptr_t second) {
    queue_.post({message, first, second});
    // exchange returns the old value, so only the post that turns the flag from false to true
    // queues a call. The message must already be in the queue by then. Calling by name works
    // because deliver is Q_INVOKABLE.
    if (!wake_pending_.exchange(true)) QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection);
}

void TQt_User_Interface::deliver() {
    // Cleared first: what is posted while we hand messages out wakes us again.
    wake_pending_.store(false);
    // Runs until the queue is empty. Without a handler the messages are still taken out, and
    // dropped.
    while (auto message = queue_.take())
        if (handler_) handler_(*message);
}
