#pragma once
// Every kind of vector by its type word: how the generator palette and the project reader create one.
#include "Vector.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct TVector_Kind {
    std::string type_word;
    // The size the generator palette creates it with.
    std::int32_t palette_size;
    // Constructs the kind with the given size and its defaults, as its constructor does.
    std::function<std::unique_ptr<TVector>(std::int32_t size)> create;
};

const std::vector<TVector_Kind>& vector_kinds();
const TVector_Kind* find_vector_kind(const std::string& type_word);
// nullptr for an unknown type word.
std::unique_ptr<TVector> create_vector(const std::string& type_word, std::int32_t size);
