/*
 * Maps type words to editor functions and supplies the error handling and clean-up around a
 * preview.
 */
#include "Vector_Editors.h"

#include "Exceptions.h"
#include "Number_Text.h"
#include "User_Interface.h"
#include "Vector.h"

#include <map>

namespace {

std::map<std::string, TVector_Editor>& editors() {
    // Built on the first call, so registration works even during static initialisation.
    static std::map<std::string, TVector_Editor> table;
    return table;
}

} // namespace

void register_vector_editor(const std::string& type_word, TVector_Editor editor) {
    if (editor)
        editors()[type_word] = std::move(editor);
    else
        editors().erase(type_word);
}

const TVector_Editor* find_vector_editor(const std::string& type_word) {
    auto found = editors().find(type_word);
    // Map entries do not move, so the pointer survives other registrations but not the removal of
    // this one.
    return found == editors().end() ? nullptr : &found->second;
}

bool run_editor_preview(TVector& vector, const std::function<void()>& show, const std::function<void()>& restore) {
    bool worked = true;
    try {
        show();
    } catch (const std::exception& error) {
        show_message(
            format_text("This combination does not seem to work because of %s", error_text(error).c_str()));
        worked = false;
    }
    // Reached after success and after a caught error alike; an exception from restore itself goes
    // to the caller.
    vector.stop_preview();
    restore();
    return worked;
}
