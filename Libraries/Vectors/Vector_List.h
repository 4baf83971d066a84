#pragma once
// The non-visual half of the vector list view: the piece's "modified" flag, which can only be set while
// vectors exist, the redraw that drops constant vectors and refreshes changed icons, the workspace-wide
// ranges of the Global mode, and deletion with its in-use refusal. Both front ends share it.
#include "Vector_Container.h"

#include <functional>
#include <string>

class TVector_List {
public:
    explicit TVector_List(TVector_Container& vectors) : vectors_(vectors) {}

    void set_modified(bool on) { modified_ = on && vectors_.count() > 0; }
    bool is_modified() const { return modified_; }

    // Removes (with its message) every vector whose minimum equals its maximum unless it is in use,
    // then redraws the icons of changed vectors. Returns whether any icon was drawn anew. A vector that
    // cannot be drawn keeps the icon as far as it got: its error was reported where it arose.
    bool redraw();
    // The first half of redraw: removes (with its message) every vector whose values are all equal,
    // unless it is in use.
    void remove_constant_vectors();
    void compute_global_ranges(bool on);
    // Removes and destroys the named vector unless an aspect uses it (then its message). Returns
    // whether it was removed.
    bool delete_vector(const std::string& name);
    // Edit: the vector's editor, then update and mark changed unless it was cancelled. An error on the
    // way is reported and the vector goes back to its kind's defaults under the same name. work_begins
    // is called when the dialog has closed and the computing starts. The caller redraws afterwards.
    void edit(TVector& vector, const std::function<void()>& work_begins = {});
    // Adds the vector as the palette does, then redraws; nullptr when adding failed.
    TVector* add(std::unique_ptr<TVector> vector);

    // Called when a vector leaves the container, so that a plot can drop it.
    std::function<void(TVector&)> on_removed;

    TVector_Container& vectors() { return vectors_; }

private:
    TVector_Container& vectors_;
    bool modified_ = false;
};
