#pragma once
// The one call that gives every vector kind its editor dialog.

// Registers the dialog of its family for every kind that has a type word; call once before a vector
// is edited or the generator palette is built.
void register_vector_editors();
