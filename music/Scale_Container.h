#pragma once
// The program's list of tone scales, in the order of the file "Scale.ini" and of the main window's
// selector. Names are unique without regard to case. One instance for the whole run.
#include "Musical_Scale.h"

#include <memory>
#include <string>
#include <vector>

class TScale_Container {
  public:
    TScale_Container() = default;
    TScale_Container(const TScale_Container&) = delete;
    TScale_Container& operator=(const TScale_Container&) = delete;

    // Appends the scales of the file. When the file cannot be read, keeps what was read, falls back
    // to the built-in "Major" and "Minor" if nothing was, and tells the user.
    void load_scales(const std::string& path);
    // EInOutError when the file cannot be written; the previous file then stays.
    void save_scales(const std::string& path) const;

    // Adds the scale under a unique variant of name. An invalid definition is reported to the user
    // and yields nullptr; a note name that cannot be read passes on.
    TMusical_Scale* add_scale(const std::string& name, const std::string& definition);
    std::string unique_scale_name(const std::string& name) const;
    void delete_scale(const std::string& name);
    TMusical_Scale* get_scale(const std::string& name) const;

    int count() const { return static_cast<int>(scales_.size()); }
    // The listed name, which the selector shows and the file stores; it may differ from the scale's
    // own name after rename_at.
    const std::string& name_at(int i) const { return scales_.at(static_cast<size_t>(i)).name; }
    TMusical_Scale* scale_at(int i) const { return scales_.at(static_cast<size_t>(i)).scale.get(); }
    // Lists the scale at position i under another name, made unique among the other entries; the
    // scale object keeps the name it was created with. Returns the name listed.
    std::string rename_at(int i, const std::string& name);
    void clear() { scales_.clear(); }

  private:
    struct TEntry {
        std::string name;
        std::unique_ptr<TMusical_Scale> scale;
    };
    int index_of(const std::string& name, int except = -1) const;
    std::string unique_name_except(const std::string& name, int except) const;

    std::vector<TEntry> scales_;
};

// The one instance of the program.
TScale_Container& scale_container();

extern const char* const major_scale_definition;
extern const char* const minor_scale_definition;
