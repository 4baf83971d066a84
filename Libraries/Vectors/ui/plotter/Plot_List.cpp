/*
 * Keeps the vectors in drawing order, where a map that joins a non-empty list goes to the front.
 * Removal by name, by position or of the whole list calls stop_preview on a vector before its
 * entry goes.
 */
#include "Plot_List.h"

#include "Vector.h"

#include <algorithm>

bool TPlot_List::add(TVector& vector) {
    if (!elements_.empty() && vector.can_zoom()) {
        if (elements_.front() == &vector) return false;
        // A second map would only be hidden under the first, so it takes its place.
        if (elements_.front()->can_zoom()) elements_.erase(elements_.begin());
        // The map may already stand further back; dropping that entry first keeps it from being
        // listed twice.
        std::erase(elements_, &vector);
        elements_.insert(elements_.begin(), &vector);
        return true;
    }
    // A vector that cannot zoom, or the first one of an empty list, comes here.
    for (const TVector* element : elements_)
        if (element->get_name() == vector.get_name()) return false;
    elements_.push_back(&vector);
    return true;
}

bool TPlot_List::remove(const std::string& name) {
    const auto found =
        std::find_if(elements_.begin(), elements_.end(), [&](TVector* v) { return v->get_name() == name; });
    if (found == elements_.end()) return false;
    (*found)->stop_preview();
    elements_.erase(found);
    return true;
}

void TPlot_List::remove_at(std::vector<int> positions) {
    // From the last to the first, so that earlier positions stay valid.
    std::sort(positions.begin(), positions.end(), std::greater<>());
    // A repeated position would otherwise erase a second entry, the one that had moved into its
    // place.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    for (int p : positions) {
        if (p < 0 || p >= count()) continue;
        elements_[static_cast<size_t>(p)]->stop_preview();
        elements_.erase(elements_.begin() + p);
    }
}

void TPlot_List::clear() {
    for (TVector* element : elements_)
        element->stop_preview();
    elements_.clear();
}

bool TPlot_List::has_zoomable() const {
    return std::any_of(elements_.begin(), elements_.end(), [](const TVector* v) { return v->can_zoom(); });
}
