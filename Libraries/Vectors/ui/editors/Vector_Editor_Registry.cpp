#include "Vector_Editor_Registry.h"

#include "Complex_Map_Editor.h"
#include "Data_Vector_Editor.h"
#include "Dynamic_System_Editor.h"
#include "Lindenmayer_Editor.h"
#include "User_Editor.h"
#include "Vector_1D.h"
#include "Vector_1D_Editor.h"
#include "Vector_Editors.h"
#include "Vector_Kinds.h"

namespace {

// The family's dialog for the vector, or nothing when no family takes it. The user-formula vector is
// an iterated map too, so it is asked for first.
TVector_Editor editor_of_family(const TVector& vector) {
    if (dynamic_cast<const TUser_Vector*>(&vector))
        return [](TVector& v) { return edit_user_vector(static_cast<TUser_Vector&>(v)); };
    if (dynamic_cast<const TVector_Dynamic_System*>(&vector))
        return [](TVector& v) { return edit_dynamic_system(static_cast<TVector_Dynamic_System&>(v)); };
    if (dynamic_cast<const T1D_Vector*>(&vector))
        return [](TVector& v) { return edit_1d_vector(static_cast<T1D_Vector&>(v)); };
    if (dynamic_cast<const TData_Vector*>(&vector))
        return [](TVector& v) { return edit_data_vector(static_cast<TData_Vector&>(v)); };
    if (dynamic_cast<const TVector_Complex_Map*>(&vector))
        return [](TVector& v) { return edit_complex_map_vector(static_cast<TVector_Complex_Map&>(v)); };
    if (dynamic_cast<const TLindenmayer_Vector*>(&vector))
        return [](TVector& v) { return edit_lindenmayer_vector(static_cast<TLindenmayer_Vector&>(v)); };
    return {};
}

} // namespace

void register_vector_editors() {
    for (const TVector_Kind& kind : vector_kinds()) {
        // A small sample tells the family; no kind computes anything when it is created this small.
        const std::unique_ptr<TVector> sample = kind.create(1);
        if (TVector_Editor editor = editor_of_family(*sample)) register_vector_editor(kind.type_word, editor);
    }
}
