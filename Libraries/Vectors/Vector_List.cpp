/*
 * Does the work that concerns the whole list of vectors: dropping constant ones, refreshing icons,
 * joining ranges, and deleting or editing a single vector. The changed flag links the steps:
 * adding and editing set it, and redraw draws an icon for the vectors that carry it and clears it.
 * Constant vectors are dropped before that, so no icon is drawn for one that is about to go.
 */
#include "Vector_List.h"

#include "Exceptions.h"
#include "User_Interface.h"
#include "Vector_Info.h"

namespace {

std::string constant_vector_message(const std::string& name) {
    return "Vector " + name + " has the same minimum " + "and maximum. In order to function properly a " +
           "vector should have different values. This vector " + "will be removed.";
}

std::string in_use_message(const std::string& name) {
    return "Sorry, but the vector you want to delete (" + name +
           ") is currently being used. Please remove the vector first (click on the button and set vector to "
           "<none>), than you can delete it.";
}

} // namespace

bool TVector_List::delete_vector(const std::string& name) {
    TVector* vector = vectors_.find_vector_by_name(name);
    if (!vector) return false;
    if (vector->in_use()) {
        show_message(in_use_message(vector->get_name()));
        return false;
    }
    // The listener is called while the vector is still alive; the next line takes it out and
    // destroys it, as nobody keeps the returned owner.
    if (on_removed) on_removed(*vector);
    return vectors_.remove_vector(name) != nullptr;
}

void TVector_List::remove_constant_vectors() {
    // Counts down because a deletion shifts the later vectors: after removing index 2, index 1
    // still means the same vector.
    for (int i = vectors_.count() - 1; i >= 0; --i) {
        TVector* vector = vectors_.find_vector_by_index(i);
        if (vector->get_min() != vector->get_max()) continue;
        show_message(constant_vector_message(vector->get_name()));
        delete_vector(vector->get_name());
    }
}

bool TVector_List::redraw() {
    remove_constant_vectors();
    bool drawn = false;
    for (int i = 0; i < vectors_.count(); ++i) {
        TVector* vector = vectors_.find_vector_by_index(i);
        if (!vector->is_changed()) continue;
        try {
            vector->make_icon(vector_info().icon_size);
        } catch (const std::exception&) {
            // Drawn as far as it goes: an icon is no place to report.
        }
        // Cleared even when drawing failed, so a vector that cannot be drawn is not tried again at
        // every redraw.
        vector->clear_changed();
        drawn = true;
    }
    if (drawn) set_modified(true);
    return drawn;
}

void TVector_List::compute_global_ranges(bool on) {
    TVector_Info& info = vector_info();
    // Must be off while the bounds are gathered, or get_min and get_max would answer the old
    // global range instead of each vector's own.
    info.global_range = false;
    for (int d = 0; on && d < 3; ++d) {
        bool first = true;
        for (int i = 0; i < vectors_.count(); ++i) {
            TVector* vector = vectors_.find_vector_by_index(i);
            if (!vector->has_dimension(d)) continue;
            vector->set_dimension(d);
            long double low = vector->get_min(), high = vector->get_max();
            // The first vector sets both bounds outright. Comparing with the initial 0 instead
            // would turn a range of 3 to 5 into 0 to 5. If no vector has dimension d, its earlier
            // bounds stay.
            if (first || low < info.global_min[d]) info.global_min[d] = low;
            if (first || high > info.global_max[d]) info.global_max[d] = high;
            first = false;
        }
    }
    info.global_range = on;
}

void TVector_List::edit(TVector& vector, const std::function<void()>& work_begins) {
    try {
        const int result = vector.edit();
        // Only a cancel leaves here; a reset goes on to update and mark the vector just as an
        // accepted edit does.
        if (result == edit_cancel) return;
        if (work_begins) work_begins();
        vector.update();
        vector.mark_changed();
    } catch (const std::exception& error) {
        show_message("The parameters you specified yields the following error: " + error_text(error) + " (" +
                     error_class_name(error) + "). Sorry, but the vector has been reset.");
        // Saved before set_defaults, which may put the type word in place of the name.
        const std::string name = vector.get_name();
        try {
            vector.set_defaults();
            vector.update();
        } catch (const std::exception& again) {
            // Even the defaults fail at this size; the vector stays, to be edited again.
            show_message(error_text(again));
        }
        vector.mark_changed();
        vector.set_name(name);
    }
}

TVector* TVector_List::add(std::unique_ptr<TVector> vector) {
    TVector* added = vectors_.add_vector(std::move(vector));
    redraw();
    return added;
}
