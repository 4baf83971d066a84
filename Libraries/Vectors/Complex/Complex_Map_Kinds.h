#pragma once
// The ten escape-time maps. Each gives its defaults and the three estimation methods of one point;
// everything else is the complex map's. Mandelbrot and Julia work on real and imaginary parts
// directly and ignore the initialization; the others iterate complex values and choose their
// constant by it.
#include "Vector_Complex_Map.h"

#define VELUTONE_COMPLEX_KIND(NAME, CHOOSES_CONSTANT, REPORTS)                                               \
    class NAME final : public TVector_Complex_Map {                                                          \
    public:                                                                                                  \
        explicit NAME(std::int32_t size) : TVector_Complex_Map(size) { NAME::set_defaults(); }               \
        std::unique_ptr<TVector> create_copy() const override { return copy_map_as<NAME>(); }                \
        void set_defaults() override;                                                                        \
                                                                                                             \
    protected:                                                                                               \
        long double compute_level_set(long double x, long double y) const override;                          \
        long double compute_continuous_potential(long double x, long double y) const override;               \
        long double compute_distance_estimator(long double x, long double y) const override;                 \
        bool chooses_constant() const override { return CHOOSES_CONSTANT; }                                  \
        bool reports_from_points() const override { return REPORTS; }                                        \
        void compute_column(std::int32_t i, std::int32_t count, TMap_Column& column) const override;         \
    }

VELUTONE_COMPLEX_KIND(TMandelbrot_Vector, false, false);
VELUTONE_COMPLEX_KIND(TJulia_Vector, false, false);
VELUTONE_COMPLEX_KIND(TBarnsley1_Vector, true, false);
VELUTONE_COMPLEX_KIND(TBarnsley2_Vector, true, false);
// The palette's "Multi mandel": z² + c from 0 with a constant in polar form.
VELUTONE_COMPLEX_KIND(TCardioid_Vector, true, false);
VELUTONE_COMPLEX_KIND(TFibonacci_Vector, true, false);
VELUTONE_COMPLEX_KIND(TLambda_Vector, true, false);
VELUTONE_COMPLEX_KIND(TNewton_Vector, true, false);
VELUTONE_COMPLEX_KIND(TSpider_Vector, true, false);
// Only a project file creates it; its potential and distance are the Mandelbrot set's. Its level set
// shows the point of a fault.
VELUTONE_COMPLEX_KIND(TSterling_Vector, false, true);

#undef VELUTONE_COMPLEX_KIND
