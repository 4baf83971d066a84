/*
 * Owns the vectors in a list and finds them by comparing names one after another without regard to
 * case. A new vector gets its free name and its update before it enters the list, so one that
 * fails on the way never becomes visible. Lookups return plain pointers to vectors the list still
 * owns, while removal hands the ownership itself to the caller.
 */
#include "Vector_Container.h"

#include "Checked.h"
#include "Number_Text.h"
#include "String_Functions.h"
#include "User_Interface.h"

#include <algorithm>
#include <cctype>

namespace {

bool same_name(const std::string& a, const std::string& b) {
    // Comparing the lengths first keeps std::equal from reading past b. The casts are needed
    // because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// N when name is base, a blank and the number N as unique_name writes it (base without regard to
// case); else 0.
size_t suffix_number(const std::string& name, const std::string& base) {
    // The length test comes first so that both character reads stay inside the name. A leading 0
    // is refused since unique_name writes none: "Sine 02" does not occupy number 2.
    if (name.size() < base.size() + 2 || name[base.size()] != ' ' || name[base.size() + 1] == '0') return 0;
    for (size_t i = 0; i < base.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) !=
            std::tolower(static_cast<unsigned char>(base[i])))
            return 0;
    size_t number = 0;
    for (size_t i = base.size() + 1; i < name.size(); ++i) {
        // The limit is tested before multiplying, so the largest possible result is 1000009 and a
        // long run of digits cannot overflow.
        if (name[i] < '0' || name[i] > '9' || number > 100'000) return 0;
        number = number * 10 + static_cast<size_t>(name[i] - '0');
    }
    return number;
}

} // namespace

std::string TVector_Container::unique_name(const std::string& wanted) const {
    // One pass over the names, without copying any, marks the numbers "wanted N" already has: a file of
    // a thousand vectors of one name must not search the whole list for every number it tries.
    const size_t count = vectors_.size();
    // Index 0 stays unused and 1 to count + 1 are candidates; larger suffixes cannot block any of
    // them and are ignored. With "Sine", "sine 1" and "Sine 3", slots 1 and 3 are marked, and
    // asking for "Sine" gives "Sine 2".
    std::vector<bool> taken(count + 2, false);
    bool plain_taken = false;
    for (const auto& vector : vectors_) {
        const std::string& name = vector->get_name();
        if (same_name(name, wanted))
            plain_taken = true;
        else if (const size_t number = suffix_number(name, wanted); number > 0 && number < taken.size())
            taken[number] = true;
    }
    // Numbered names alone do not force a number: if only "Sine 1" exists, "Sine" is returned as
    // it is.
    if (!plain_taken) return wanted;
    // Of count + 1 numbers one is free; the 16-bit counter is what a name may carry.
    std::int16_t counter = 1;
    while (static_cast<size_t>(counter) < taken.size() && taken[static_cast<size_t>(counter)])
        counter = checked_add<std::int16_t>(counter, 1);
    return wanted + " " + format_d(counter);
}

TVector* TVector_Container::add_vector(std::unique_ptr<TVector> vector) {
    if (!vector) return nullptr;
    try {
        vector->set_name(unique_name(vector->get_name()));
        vector->update();
        vector->mark_changed();
        vectors_.push_back(std::move(vector));
        // The list holds pointers, so this address stays valid when the list grows, until the
        // vector itself is removed or destroyed.
        return vectors_.back().get();
    } catch (const std::exception& error) {
        // The vector is moved away only by a successful push_back, so it can still be named here;
        // it is destroyed when the function returns.
        report_vector_not_added(*vector, error);
        return nullptr;
    }
}

TVector* TVector_Container::find_vector_by_name(const std::string& name) const {
    for (const auto& vector : vectors_)
        if (same_name(vector->get_name(), name)) return vector.get();
    return nullptr;
}

TVector* TVector_Container::find_vector_by_index(int index) const {
    // Negative indexes must be refused before the cast, which would turn them into huge positions.
    if (index < 0 || index >= count()) return nullptr;
    return vectors_[static_cast<size_t>(index)].get();
}

std::unique_ptr<TVector> TVector_Container::remove_vector(const std::string& name) {
    auto found = std::find_if(vectors_.begin(), vectors_.end(),
                              [&](const auto& vector) { return same_name(vector->get_name(), name); });
    if (found == vectors_.end()) {
        show_message("remove_vector: could not find " + name);
        return nullptr;
    }
    if ((*found)->in_use()) {
        show_message(
            format_text("Sorry, but the vector you want to delete (%s) is currently in use in the MIDI "
                        "section. Please remove the vector first (click on the button and set vector to "
                        "<none>), than you can delete it.",
                        (*found)->get_name().c_str()));
        return nullptr;
    }
    // Ownership leaves the slot first, so that erase drops an empty pointer and not the vector.
    std::unique_ptr<TVector> vector = std::move(*found);
    vectors_.erase(found);
    return vector;
}

TVector* TVector_Container::rename_vector(const std::string& old_name, const std::string& new_name) {
    TVector* vector = find_vector_by_name(old_name);
    if (!vector) {
        show_message("rename_vector: could not find " + old_name);
        return nullptr;
    }
    // Trimming before the test makes a name of blanks count as empty.
    std::string trimmed = trim_blanks(new_name);
    if (trimmed.empty()) {
        show_message("You didn not specify a name for " + vector->get_name());
        return nullptr;
    }
    // The project file ends a name at its "=": such a name would make the saved piece unreadable.
    if (trimmed.find('=') != std::string::npos) {
        show_message("The name " + trimmed + " cannot be used: a vector name may not contain \"=\".");
        return nullptr;
    }
    vector->set_name(trimmed);
    return vector;
}

void TVector_Container::cleanup() {
    // Destroys the vectors in the order they were added, which std::vector's clear() does not
    // promise.
    while (!vectors_.empty())
        vectors_.erase(vectors_.begin());
}

TVector_Container& vector_container() {
    static TVector_Container container;
    return container;
}

void report_vector_not_added(const TVector& vector, const std::exception& error) {
    show_message("Error when trying to create vector " + vector.get_name() + ": " + error_text(error) +
                 ". Vector has not been added.");
}
