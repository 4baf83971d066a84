#include "Vector_Kinds.h"

namespace {

template <class Kind> std::function<std::unique_ptr<TVector>(std::int32_t)> maker() {
    return [](std::int32_t size) -> std::unique_ptr<TVector> { return std::make_unique<Kind>(size); };
}

std::vector<TVector_Kind> make_table() {
    return {
        // One line a kind: type word, palette size, constructor.
    };
}

} // namespace

const std::vector<TVector_Kind>& vector_kinds() {
    static const std::vector<TVector_Kind> table = make_table();
    return table;
}

const TVector_Kind* find_vector_kind(const std::string& type_word) {
    for (const auto& kind : vector_kinds())
        if (kind.type_word == type_word) return &kind;
    return nullptr;
}

std::unique_ptr<TVector> create_vector(const std::string& type_word, std::int32_t size) {
    const TVector_Kind* kind = find_vector_kind(type_word);
    return kind ? kind->create(size) : nullptr;
}
