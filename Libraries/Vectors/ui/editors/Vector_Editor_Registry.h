#pragma once
// The one call that gives every vector kind its editor dialog, and the dialog of a vector on its own,
// for looking at it.
#include <memory>

class QDialog;
class QWidget;
class TVector;

// Registers the dialog of its family for every kind that has a type word; call once before a vector
// is edited or the generator palette is built.
void register_vector_editors();
// The vector's editor, filled and not yet shown; editing the vector takes its registered editor
// instead. nullptr for a vector no family takes. The errors of filling it pass out.
std::unique_ptr<QDialog> make_vector_editor(TVector& vector, QWidget* parent);
