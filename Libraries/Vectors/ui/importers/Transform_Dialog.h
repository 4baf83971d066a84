#pragma once
// "Transform vector": derives a data vector from one dimension of a vector of the list. The dialog
// stays open after Apply, and the new vector joins its list so that it can be transformed in turn.
#include <QDialog>

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TVector;
class TVector_Container;

class TTransform_Dialog : public QDialog {
    Q_OBJECT
public:
    // selected (may be null) is the vector chosen at the start.
    TTransform_Dialog(TVector_Container& vectors, TVector* selected, QWidget* parent = nullptr);

    // Apply: the added vector, or nullptr when nothing was selected or the transform failed (its
    // message shown).
    TVector* apply();

    QListWidget* functions() const { return functions_; }
    QListWidget* vectors() const { return vectors_; }
    QLineEdit* name_field() const { return name_; }
    QRadioButton* dimension_button(int dimension) const { return dimension_buttons_[dimension]; }
    QPushButton* apply_button() const { return apply_button_; }

protected:
    // Escape presses Apply rather than closing: the dialog is left with Close.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill_vectors(const TVector* selected);
    TVector* selected_vector() const;
    void vector_chosen();
    void propose_name();

    TVector_Container& container_;
    QListWidget* functions_;
    QListWidget* vectors_;
    QLineEdit* name_;
    QRadioButton* dimension_buttons_[3];
    QButtonGroup* dimensions_;
    QPushButton* apply_button_;
};
