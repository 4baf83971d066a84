/*
 * Lets the user edit a data vector as plain text, with buttons for files, the clipboard and
 * resizing. The text box is the working copy: opening a file or resizing replaces its text, and
 * saving writes that text, not the vector. Files and resizing go through helper functions that
 * work on strings, while this code moves the strings and reports errors. The vector receives the
 * text only after the dialog has closed with OK.
 */
#include "Data_Vector_Editor.h"

#include "Editor_Files.h"
#include "User_Interface.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const open_filter = "Data file (*.prn)|*.prn|Text file (*.txt)|*.txt";
const char* const save_filter = "Data file (*.prn)|*.prn";
const char* const open_hint = "Open data file";
const char* const save_hint = "Save vector as data file";

} // namespace

TData_Vector_Editor::TData_Vector_Editor(TData_Vector& vector, QWidget* parent)
    : TVector_Editor_Frame(vector, "Data Editor", {"OK", false, false, {}}, parent) {
    auto* tools = new QHBoxLayout;
    tools->setSpacing(2);
    QToolButton* open = new_tool_button(fields(), "Button_Open", "Open", open_hint);
    QToolButton* save = new_tool_button(fields(), "Button_Save", "Save", save_hint);
    QToolButton* cut = new_tool_button(fields(), "Button_Cut", "Cut", "Cut selected data");
    QToolButton* copy = new_tool_button(fields(), "Button_Copy", "Copy", "Copy selected text to clipboard");
    QToolButton* paste = new_tool_button(fields(), "Button_Paste", "Paste", "Paste from clipboard");
    auto* resize_button = new QPushButton("&Resize", fields());
    resize_button->setObjectName("Button_Resize");
    resize_button->setToolTip("Resize the vector");
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // Resize.
    resize_button->setAutoDefault(false);
    size_ = new QLineEdit(fields());
    size_->setObjectName("Size_Edit");
    size_->setToolTip("Resize vector");
    // Wide enough for ten digits and a margin of 12 pixels.
    size_->setMaximumWidth(size_->fontMetrics().horizontalAdvance("0000000000") + 12);
    for (QToolButton* button : {open, save})
        tools->addWidget(button);
    tools->addSpacing(8);
    for (QToolButton* button : {cut, copy, paste})
        tools->addWidget(button);
    tools->addSpacing(8);
    tools->addWidget(resize_button);
    tools->addWidget(size_);
    tools->addStretch(1);

    numbers_ = new QPlainTextEdit(fields());
    numbers_->setObjectName("Data_Text");
    numbers_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* whole = new QVBoxLayout(fields());
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addLayout(tools);
    whole->addWidget(numbers_, 1);

    connect(open, &QToolButton::clicked, this, &TData_Vector_Editor::open_data_file);
    connect(save, &QToolButton::clicked, this, &TData_Vector_Editor::save_data_file);
    connect(cut, &QToolButton::clicked, numbers_, &QPlainTextEdit::cut);
    connect(copy, &QToolButton::clicked, numbers_, &QPlainTextEdit::copy);
    connect(paste, &QToolButton::clicked, numbers_, &QPlainTextEdit::paste);
    connect(resize_button, &QPushButton::clicked, this, &TData_Vector_Editor::resize_clicked);

    // Fills the number box and the size field together from the vector's present contents.
    set_text(data_editor_text(vector));
    resize(QSize(504, 359).expandedTo(minimumSizeHint()));
}

// Works on a copy, so the line breaks stay in the box. Each break or tab becomes one blank: "1", a
// line break, "2", a tab and "3" give "1 2 3".
std::string TData_Vector_Editor::text() const {
    // Numbers pasted one a line or in columns are items too, not one item with breaks inside.
    QString text = numbers_->toPlainText();
    for (QChar& c : text)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return text.toStdString();
}

// Derives the size field from the same text, so the two agree after loading. Typing in the box
// does not update the size.
void TData_Vector_Editor::set_text(const std::string& text) {
    numbers_->setPlainText(QString::fromStdString(text));
    size_->setText(QString::fromStdString(data_editor_size_field(text)));
}

void TData_Vector_Editor::open_data_file() {
    auto path = user_interface().choose_file_to_open(open_hint, open_filter, "");
    if (!path) return;
    try {
        // The file is turned into text before set_text() runs, so a file that cannot be read
        // leaves the box and the size as they were. A cancelled dialog has already returned above.
        set_text(data_file_editor_text(*path));
    } catch (const std::exception& error) {
        show_message(cannot_open_report(*path, error));
    }
}

void TData_Vector_Editor::save_data_file() {
    auto path = user_interface().choose_file_to_save(save_hint, save_filter, "", "");
    if (!path) return;
    try {
        // Saves what the box shows now, including edits that have not reached the vector.
        save_data_editor_text(text(), *path);
    } catch (const std::exception& error) {
        show_message(cannot_save_report(*path, error));
    }
}

// The typed size is passed on as text, and when no result comes back the box keeps its contents.
// Only the box is replaced, so the size field keeps what the user typed.
void TData_Vector_Editor::resize_clicked() {
    if (auto resized = resize_data_editor_text(text(), size_->text().toStdString()))
        numbers_->setPlainText(QString::fromStdString(*resized));
}

int edit_data_vector(TData_Vector& vector) {
    TData_Vector_Editor dialog(vector, editor_parent());
    const int result = dialog.run();
    // Any result other than OK drops the text with the dialog. The text has to be read here, while
    // the dialog still exists.
    if (result == edit_ok) apply_data_editor_text(vector, dialog.text());
    return result;
}
