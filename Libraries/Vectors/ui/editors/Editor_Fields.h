#pragma once
// Small helpers every editor uses to build its rows of labels and fields.
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

// An edit field for a number, wide enough for the "%g" form of a long value.
QLineEdit* new_number_edit(QWidget* parent, const QString& object_name);
// A label whose accelerator moves the focus to buddy.
QLabel* new_label(QWidget* parent, const QString& object_name, const QString& text, QWidget* buddy);
