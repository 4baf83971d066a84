#pragma once
// Editors of vectors by type word. The user interface registers one dialog per kind; the model only
// asks for it, so that it never needs a widget.
#include <functional>
#include <string>

class TVector;

// Runs the editor on the vector and returns edit_ok, edit_cancel or edit_reset.
using TVector_Editor = std::function<int(TVector&)>;

// Replaces any editor registered for the type word; an empty editor removes it.
void register_vector_editor(const std::string& type_word, TVector_Editor editor);
// nullptr when no editor is registered for the type word.
const TVector_Editor* find_vector_editor(const std::string& type_word);

// The Preview every editor offers: show applies the fields, computes and draws; an error on the way is
// shown as "This combination does not seem to work because of ..."; then the preview flag is cleared
// and restore puts the saved parameters back, whatever happened. False after an error.
bool run_editor_preview(TVector& vector, const std::function<void()>& show, const std::function<void()>& restore);
