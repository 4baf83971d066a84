/*
 * Maps a type word to a constructor, so that a vector can be created from text. make_table builds
 * the rows, vector_kinds keeps them in one static table, and find_vector_kind and create_vector
 * both go through it. A kind without a row here can't be created by its type word.
 */
#include "Vector_Kinds.h"

#include "Complex_Map_Kinds.h"
#include "Data_Vector.h"
#include "Dynamic_Kinds.h"
#include "User_Vector.h"
#include "Vector_1D.h"
#include "Vector_Lindenmayer.h"

namespace {

// Gives constructors of different classes one common signature. The caller owns the object that
// comes back.
template <class Kind> std::function<std::unique_ptr<TVector>(std::int32_t)> maker() {
    return [](std::int32_t size) -> std::unique_ptr<TVector> { return std::make_unique<Kind>(size); };
}

std::vector<TVector_Kind> make_table() {
    return {
        // One line a kind: type word, palette size, constructor.
        {"Uniform Noise", 100, maker<TUniform_Vector>()},
        {"White Noise", 1000, maker<TWhite_Noise_Vector>()},
        {"Brown Noise", 1000, maker<TBrown_Noise_Vector>()},
        {"fBM", 1000, maker<TFBM_Vector>()},
        {"Logistic", 1000, maker<TBif_Vector>()},
        {"Fibonacci 1D", 32, maker<T1D_Fibonacci_Vector>()},
        {"Chip", 1000, maker<TChip_Vector>()},
        {"Gingerbreadman", 1000, maker<TGBM_Vector>()},
        {"Henon", 1000, maker<THenon_Vector>()},
        {"Hopalong", 1000, maker<THopalong_Vector>()},
        {"Julia IIM", 1000, maker<TJulia_IIM_Vector>()},
        {"Kamtorus", 1000, maker<TKamtorus_Vector>()},
        {"Lorenz", 1000, maker<TLorenz_Vector>()},
        {"Martin", 1000, maker<TMartin_Vector>()},
        {"Polar", 1000, maker<TPolar_Vector>()},
        {"Popcorn", 1000, maker<TPopcorn_Vector>()},
        {"User defined", 1000, maker<TUser_Vector>()},
        {"Mandelbrot", 2500, maker<TMandelbrot_Vector>()},
        {"Julia", 2500, maker<TJulia_Vector>()},
        {"Barnsley 1", 2500, maker<TBarnsley1_Vector>()},
        {"Barnsley 2", 2500, maker<TBarnsley2_Vector>()},
        {"Cardioid", 2500, maker<TCardioid_Vector>()},
        {"Fibonacci", 2500, maker<TFibonacci_Vector>()},
        {"Lambda", 2500, maker<TLambda_Vector>()},
        {"Newton", 2500, maker<TNewton_Vector>()},
        {"Spider", 2500, maker<TSpider_Vector>()},
        {"Sterling", 2500, maker<TSterling_Vector>()},
        {"Lindenmayer", 1250, maker<TLindenmayer_Vector>()},
        {"Data", 1, maker<TData_Vector>()},
    };
}

} // namespace

const std::vector<TVector_Kind>& vector_kinds() {
    // Built at the first call and constant from then on, so the pointers that find_vector_kind
    // hands out stay valid while the program runs.
    static const std::vector<TVector_Kind> table = make_table();
    return table;
}

const TVector_Kind* find_vector_kind(const std::string& type_word) {
    // The whole word is compared, case included, so "Julia" does not match the row "Julia IIM".
    for (const auto& kind : vector_kinds())
        if (kind.type_word == type_word) return &kind;
    return nullptr;
}

std::unique_ptr<TVector> create_vector(const std::string& type_word, std::int32_t size) {
    const TVector_Kind* kind = find_vector_kind(type_word);
    // The size is passed on as it is and the constructor decides what to do with it: TUser_Vector,
    // for one, keeps its 1000 when given 0.
    return kind ? kind->create(size) : nullptr;
}
