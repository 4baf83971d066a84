/*
 * Keeps an ordered list of named scales and reads and writes it as text lines of the form "name =
 * definition". Loading splits each line at '=' and hands both halves to add_scale, which makes the
 * name unique, builds the scale and appends it. Lookups by name go through index_of, a linear
 * search. Pointers returned by add_scale and get_scale stay owned by the list, so they dangle
 * after delete_scale or clear.
 */
#include "Scale_Container.h"

#include "Number_Text.h"
#include "String_Functions.h"
#include "Text_File.h"
#include "User_Interface.h"

#include <new>

const char* const major_scale_definition = "c:g: 2 2 1 2 2 2 1";
const char* const minor_scale_definition = "a:e: 2 1 2 2 1 2 2";

namespace {

char lower_ascii(char c) {
    // Only A to Z are folded, so names that differ in the case of an accented letter count as
    // different.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_text_ignoring_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    return true;
}

// UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so an accented letter counts
// once.
size_t character_count(const std::string& text) {
    size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

// The name right-aligned in 20 characters; a longer name is written whole.
std::string name_field(const std::string& name) {
    size_t width = character_count(name);
    // The comparison also keeps the unsigned subtraction from wrapping. "Major" gets 15 blanks in
    // front.
    return width >= 20 ? name : std::string(20 - width, ' ') + name;
}

bool is_blank_line(const std::string& line) {
    for (char c : line)
        if (static_cast<unsigned char>(c) > 32) return false;
    return true;
}

} // namespace

TScale_Container& scale_container() {
    static TScale_Container instance;
    return instance;
}

// The default except of -1 matches no position, so the whole list is searched.
int TScale_Container::index_of(const std::string& name, int except) const {
    for (int i = 0; i < count(); ++i)
        if (i != except && same_text_ignoring_case(name_at(i), name)) return i;
    return -1;
}

std::string TScale_Container::unique_name_except(const std::string& name, int except) const {
    if (index_of(name, except) < 0) return name;
    // With "Major" and "Major 1" listed, another "Major" becomes "Major 2".
    for (int n = 1;; ++n) {
        std::string candidate = format_text("%s %d", name.c_str(), n);
        if (index_of(candidate, except) < 0) return candidate;
    }
}

std::string TScale_Container::unique_scale_name(const std::string& name) const {
    return unique_name_except(name, -1);
}

// Two entries under one name would make a piece that names its scale open with the other one.
std::string TScale_Container::rename_at(int i, const std::string& name) {
    TEntry& entry = scales_.at(static_cast<size_t>(i));
    // Leaving out entry i lets it keep its own name or change only its case without gaining a
    // number.
    entry.name = unique_name_except(name, i);
    return entry.name;
}

TMusical_Scale* TScale_Container::add_scale(const std::string& name, const std::string& definition) {
    std::string unique = unique_scale_name(name);
    try {
        auto scale = std::make_unique<TMusical_Scale>(unique, definition);
        // The entry is appended only once the constructor has succeeded, so a rejected definition
        // leaves the list as it was.
        scales_.push_back({unique, std::move(scale)});
        return scales_.back().scale.get();
    } catch (const EMusical_ScaleError&) {
        show_message(format_text("Scale \"%s\" contains invalid data", unique.c_str()));
    } catch (const std::bad_alloc&) {
        show_message(format_text("Not enough memory to add scale \"%s\"", unique.c_str()));
    }
    return nullptr;
}

void TScale_Container::delete_scale(const std::string& name) {
    int i = index_of(name);
    if (i < 0) {
        show_message("delete_scale: could not find " + name);
        return;
    }
    // Later entries move down by one, so positions held by a caller must be looked up again.
    scales_.erase(scales_.begin() + i);
}

TMusical_Scale* TScale_Container::get_scale(const std::string& name) const {
    int i = index_of(name);
    if (i < 0) {
        show_message("get_scale: could not find " + name);
        return nullptr;
    }
    return scale_at(i);
}

void TScale_Container::load_scales(const std::string& path) {
    try {
        TText_Reader file = TText_Reader::from_file(path);
        while (!file.eof()) {
            std::string line = file.read_line();
            if (is_blank_line(line)) continue;
            std::string name = split_at(line, '=');
            // A scale without a name could not be chosen, and a second one would be named " 1",
            // which the file cannot carry.
            if (name.empty()) continue;
            add_scale(name, line);
        }
    } catch (const std::exception&) {
        // Scales listed before the call count too: the built-in pair is added only to an empty
        // list.
        if (scales_.empty()) {
            add_scale("Major", major_scale_definition);
            add_scale("Minor", minor_scale_definition);
        }
        show_message("Troubles when trying to open the tone scales file (" + path +
                     "). Make sure that this file is in the same directory as the Velutone.");
    }
}

void TScale_Container::save_scales(const std::string& path) const {
    // The lines are gathered first, and the path is not used before save.
    TText_Writer file;
    for (const TEntry& entry : scales_)
        file.write_line(name_field(entry.name) + " = " + entry.scale->format_scale());
    file.save(path);
}
