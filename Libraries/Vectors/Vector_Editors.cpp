#include "Vector_Editors.h"

#include <map>

namespace {

std::map<std::string, TVector_Editor>& editors() {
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
    return found == editors().end() ? nullptr : &found->second;
}
