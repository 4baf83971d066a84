/*
 * Creates fields and labels as children of the given parent, which owns and deletes them.
 */
#include "Editor_Fields.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

QLineEdit* new_number_edit(QWidget* parent, const QString& object_name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(object_name);
    // Measuring a sample text lets the minimum follow the font, with 12 pixels to spare.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance("-0.00000000000") + 12);
    return edit;
}

QLabel* new_label(QWidget* parent, const QString& object_name, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(object_name);
    label->setBuddy(buddy);
    return label;
}
