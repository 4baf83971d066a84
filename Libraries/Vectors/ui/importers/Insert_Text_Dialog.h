#pragma once
// "Text editor": a text whose letters become their codes. Opens text files (appending their lines),
// saves the text, and offers cut, copy and paste; Paste > Text opens it with the clipboard's text.
#include <QDialog>
#include <memory>
#include <string>

class QPlainTextEdit;
class QToolBar;
class TData_Vector;

class TInsert_Text_Dialog : public QDialog {
    Q_OBJECT
public:
    explicit TInsert_Text_Dialog(const QString& text = {}, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return editor_; }
    QToolBar* tools() const { return tools_; }
    // The vector "Text" of the letters of the editor's text (what OK hands over).
    std::unique_ptr<TData_Vector> vector() const;

    // The tool buttons' commands; a file that cannot be read or written is reported.
    void open_text_file();
    void save_text_file();

private:
    QPlainTextEdit* editor_;
    QToolBar* tools_;
};
