/*
 * Keeps the name table, built on first use and refilled in place, so references to it stay valid.
 */
#include "Patch_Names.h"

namespace {

TPatch_Names numbered_names() {
    TPatch_Names names;
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = std::to_string(i);
    return names;
}

} // namespace

TPatch_Names& patch_names() {
    static TPatch_Names names = numbered_names();
    return names;
}

void reset_patch_names() {
    patch_names() = numbered_names();
}
