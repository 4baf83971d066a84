/*
 * Offers a list of functions and a size, and makes the chosen function's vector on request. OK or
 * a double click merely closes the dialog; the size is passed on as typed text and interpreted
 * when vector() is called.
 */
#include "Insert_function_Dialog.h"

#include "Function_Import.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

TInsert_function_Dialog::TInsert_function_Dialog(QWidget* parent) : QDialog(parent) {
    setObjectName("Insert_Function_Dialog");
    setWindowTitle("Insert function");
    functions_ = new QListWidget;
    // The row number is later cast to TFunction_Kind, so the names must stand in the order of that
    // enumeration.
    for (const char* name : function_names)
        functions_->addItem(name);
    functions_->setCurrentRow(0);
    size_ = new QLineEdit("100");

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(functions_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* function_label = new QLabel("&Function");
    function_label->setBuddy(functions_);
    auto* form = new QFormLayout;
    form->addRow("&Size", size_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(function_label);
    layout->addWidget(functions_);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Room for three rows and the frame: a row of 17 pixels and a frame of 1 give 51 + 2 + 4 = 57.
    // It needs the filled list to measure a row, and must come before the dialog's own size is
    // fixed.
    functions_->setFixedHeight(functions_->sizeHintForRow(0) * 3 + 2 * functions_->frameWidth() + 4);
    setFixedSize(sizeHint().expandedTo(QSize(240, 0)));
}

std::unique_ptr<TData_Vector> TInsert_function_Dialog::vector() const {
    // Without a current row the first function is taken, as -1 is no valid kind.
    const int row = functions_->currentRow() < 0 ? 0 : functions_->currentRow();
    return function_vector(static_cast<TFunction_Kind>(row), size_->text().toStdString());
}
