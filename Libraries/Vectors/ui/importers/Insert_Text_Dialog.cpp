/*
 * A plain text editor whose content becomes a data vector when the caller asks for it. The tool
 * buttons append a text file to the content or save it, through the application's file choosers,
 * and pass cut, copy and paste straight to the editor widget. Failures in reading or writing are
 * shown as messages and leave the text as it was.
 */
#include "Insert_Text_Dialog.h"

#include "Exceptions.h"
#include "Text_File.h"
#include "Text_Import.h"
#include "User_Interface.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The description shown to the user stands before the bar and the pattern after it.
const char* const text_file_filter = "Text file (*.txt)|*.txt";

// Shows the error's class name in front of its text, for both file commands.
void report_file_error(const std::exception& error) {
    show_message(error_class_name(error) + ": " + error_text(error));
}

} // namespace

TInsert_Text_Dialog::TInsert_Text_Dialog(const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName("Insert_Text_Dialog");
    setWindowTitle("Text editor");
    editor_ = new QPlainTextEdit(text);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tools_ = new QToolBar;
    // The hint serves both as the action's text and as its tooltip; the dialog is the context of
    // the connection, so the command ends with it.
    const auto add_tool = [this](QStyle::StandardPixmap picture, const char* hint, auto command) {
        QAction* action = tools_->addAction(style()->standardIcon(picture), hint, this, command);
        action->setToolTip(hint);
    };
    add_tool(QStyle::SP_DialogOpenButton, "Open text file", [this] { open_text_file(); });
    add_tool(QStyle::SP_DialogSaveButton, "Save text file", [this] { save_text_file(); });
    tools_->addSeparator();
    // The system's own pictures for these are uncommon across styles; the words say enough.
    tools_->addAction("Cut", editor_, &QPlainTextEdit::cut)->setToolTip("Cut text");
    tools_->addAction("Copy", editor_, &QPlainTextEdit::copy)->setToolTip("Copy text");
    tools_->addAction("Paste", editor_, &QPlainTextEdit::paste)->setToolTip("Paste text");

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // OK closes without checking the text; the conversion happens only when vector() is called.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tools_);
    layout->addWidget(editor_, 1);
    layout->addWidget(buttons);
    setFixedSize(420, 320);
}

// Reads the editor at the time of the call, so it also works after the dialog has closed, as long
// as the object exists. The text is handed over as UTF-8.
std::unique_ptr<TData_Vector> TInsert_Text_Dialog::vector() const {
    return text_vector(editor_->toPlainText().toStdString());
}

void TInsert_Text_Dialog::open_text_file() {
    std::optional<std::string> path =
        user_interface().choose_file_to_open("Open text file", text_file_filter, "");
    // Cancelling the chooser gives no path and is not an error.
    if (!path) return;
    try {
        // The combined text is complete before the editor is touched, so a failed read loses
        // nothing. Setting it as a whole also clears the editor's undo history.
        editor_->setPlainText(
            QString::fromStdString(text_with_file_appended(editor_->toPlainText().toStdString(), *path)));
    } catch (const std::exception& error) {
        report_file_error(error);
    }
}

void TInsert_Text_Dialog::save_text_file() {
    std::optional<std::string> path =
        user_interface().choose_file_to_save("Save text file", text_file_filter, "", "text.txt");
    if (!path) return;
    try {
        write_file_atomically(*path, editor_->toPlainText().toStdString());
    } catch (const std::exception& error) {
        report_file_error(error);
    }
}
