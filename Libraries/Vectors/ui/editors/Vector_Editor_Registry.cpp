/*
 * Sorts a vector into its family by its dynamic type and supplies two things for it: a function
 * that runs the whole edit and a factory that only builds the dialog. Registration goes through
 * the vector kinds, makes a throwaway sample of each and stores the edit function of its family
 * under the kind's type word. Building a dialog for one vector asks the same family lookup but
 * uses the factory half, so both paths agree on which class gets which dialog.
 */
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

// Both members are empty for a vector without a family, and callers test the one they need before
// calling it.
struct TFamily {
    TVector_Editor edit;
    std::function<std::unique_ptr<QDialog>(TVector&, QWidget*)> make;
};

// The cast is unchecked: it is valid only for a vector that family_of has matched to this class,
// since another class would give undefined behaviour.
template <class Vector> Vector& as(TVector& vector) {
    return static_cast<Vector&>(vector);
}

// The vector's family, or an empty one. The user-formula vector is an iterated map too, so it is asked
// for first.
TFamily family_of(const TVector& vector) {
    // The lambdas capture nothing and work on the vector passed to them later, so the family stays
    // usable after the vector examined here is gone.
    if (dynamic_cast<const TUser_Vector*>(&vector))
        return {[](TVector& v) { return edit_user_vector(as<TUser_Vector>(v)); },
                [](TVector& v, QWidget* parent) -> std::unique_ptr<QDialog> {
                    return std::make_unique<TUser_Editor>(as<TUser_Vector>(v), parent);
                }};
    if (dynamic_cast<const TVector_Dynamic_System*>(&vector))
        return {[](TVector& v) { return edit_dynamic_system(as<TVector_Dynamic_System>(v)); },
                [](TVector& v, QWidget* parent) -> std::unique_ptr<QDialog> {
                    return std::make_unique<TVector_Dynamic_System_Editor>(as<TVector_Dynamic_System>(v),
                                                                           parent);
                }};
    if (dynamic_cast<const T1D_Vector*>(&vector))
        return {[](TVector& v) { return edit_1d_vector(as<T1D_Vector>(v)); },
                [](TVector& v, QWidget* parent) -> std::unique_ptr<QDialog> {
                    return std::make_unique<TVector_1D_Editor>(as<T1D_Vector>(v), parent);
                }};
    if (dynamic_cast<const TData_Vector*>(&vector))
        return {[](TVector& v) { return edit_data_vector(as<TData_Vector>(v)); },
                [](TVector& v, QWidget* parent) -> std::unique_ptr<QDialog> {
                    return std::make_unique<TData_Vector_Editor>(as<TData_Vector>(v), parent);
                }};
    if (dynamic_cast<const TVector_Complex_Map*>(&vector))
        return {[](TVector& v) { return edit_complex_map_vector(as<TVector_Complex_Map>(v)); },
                [](TVector& v, QWidget* parent) -> std::unique_ptr<QDialog> {
                    auto& map = as<TVector_Complex_Map>(v);
                    // The state starts from the map's visible parameters and then receives their
                    // values; it must be complete before the dialog is constructed from it.
                    TComplex_Editor_State state = create_complex_editor(map.get_visible_parameters());
                    show_parameters(state, map.get_parameters());
                    return std::make_unique<TVector_Complex_Map_Editor>(map, state, parent);
                }};
    if (dynamic_cast<const TLindenmayer_Vector*>(&vector))
        return {[](TVector& v) { return edit_lindenmayer_vector(as<TLindenmayer_Vector>(v)); },
                [](TVector& v, QWidget* parent) -> std::unique_ptr<QDialog> {
                    auto& lindenmayer = as<TLindenmayer_Vector>(v);
                    return std::make_unique<TLindenmayer_Vector_Editor>(
                        lindenmayer,
                        show_rules(lindenmayer.rule_list(), lindenmayer.get_depth(), lindenmayer.get_angle()),
                        parent);
                }};
    return {};
}

} // namespace

void register_vector_editors() {
    for (const TVector_Kind& kind : vector_kinds()) {
        // A small sample tells the family; no kind computes anything when it is created this small.
        const std::unique_ptr<TVector> sample = kind.create(1);
        // The sample dies at the end of this pass, while the registered function lives on. A kind
        // whose sample matches no family is passed over without an error.
        if (TFamily family = family_of(*sample); family.edit)
            register_vector_editor(kind.type_word, family.edit);
    }
}

std::unique_ptr<QDialog> make_vector_editor(TVector& vector, QWidget* parent) {
    TFamily family = family_of(vector);
    return family.make ? family.make(vector, parent) : nullptr;
}
