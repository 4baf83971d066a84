#pragma once
// The vectors a plotter shows, in drawing order (the first is drawn first, underneath the others).
// The list refers to vectors owned by the vector container; it never frees them.
#include <string>
#include <vector>

class TVector;

class TPlot_List {
public:
    // One entry per name. A zoomable map goes first, underneath the curves, and takes the place of a
    // map that was first. Returns whether the list changed.
    bool add(TVector& vector);
    // Removes the vector of that name (compared exactly, as the container's names are unique).
    bool remove(const std::string& name);
    // Removes the entries at these positions (any order), stopping their previews.
    void remove_at(std::vector<int> positions);
    // Removes every entry, stopping each vector's preview.
    void clear();
    // Drops the entries whose vectors are gone, without touching them.
    template <class Exists> void forget_unless(Exists exists) {
        std::erase_if(elements_, [&](const TVector* v) { return !exists(v); });
    }

    const std::vector<TVector*>& elements() const { return elements_; }
    bool empty() const { return elements_.empty(); }
    int count() const { return static_cast<int>(elements_.size()); }
    bool has_zoomable() const;

private:
    std::vector<TVector*> elements_;
};
