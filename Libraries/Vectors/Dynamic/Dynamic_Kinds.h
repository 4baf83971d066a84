#pragma once
// The ten iterated maps. Each kind is its defaults and its step; the orbit, the cache, the ranges,
// the drawing and the file section come from TVector_Dynamic_System.
#include "Vector_Dynamic_System.h"

#include <memory>
#include <numbers>

struct TDynamic_Defaults {
    const char* class_name;
    const char* type_word;
    std::int16_t visible_parameters;
    bool three_dimensional;
    bool plot_lines;
    // X0, Y0, Z0, a, b, c; d and e are 0 for every kind.
    long double x0, y0, z0, a, b, c;
};

// The frame every kind shares: its constructor applies the defaults of Kind::defaults.
template <class Kind> class TDynamic_Kind : public TVector_Dynamic_System {
  public:
    explicit TDynamic_Kind(std::int32_t size) : TVector_Dynamic_System(size) { apply_defaults(); }
    std::unique_ptr<TVector> create_copy() const override { return copy_as<Kind>(); }
    void set_defaults() override { apply_defaults(); }
    const char* class_name() const override { return Kind::defaults.class_name; }

  private:
    void apply_defaults() {
        const TDynamic_Defaults& d = Kind::defaults;
        TVector_Dynamic_System::set_defaults();
        type_word = d.type_word;
        name = type_word;
        last_index = -1;
        visible_parameters = d.visible_parameters;
        dimensions[dimension_z] = d.three_dimensional;
        plot_lines = d.plot_lines;
        parameter_values[p_x0] = d.x0;
        parameter_values[p_y0] = d.y0;
        parameter_values[p_z0] = d.z0;
        parameter_values[p_a] = d.a;
        parameter_values[p_b] = d.b;
        parameter_values[p_c] = d.c;
    }
};

#define VELUTONE_DYNAMIC_KIND(NAME)                                                                          \
    class NAME final : public TDynamic_Kind<NAME> {                                                          \
      public:                                                                                                \
        using TDynamic_Kind::TDynamic_Kind;                                                                  \
        static const TDynamic_Defaults defaults;                                                             \
                                                                                                             \
      protected:                                                                                             \
        void step() override;                                                                                \
    }

VELUTONE_DYNAMIC_KIND(TChip_Vector);
VELUTONE_DYNAMIC_KIND(TGBM_Vector);
VELUTONE_DYNAMIC_KIND(THenon_Vector);
VELUTONE_DYNAMIC_KIND(THopalong_Vector);
VELUTONE_DYNAMIC_KIND(TJulia_IIM_Vector);
VELUTONE_DYNAMIC_KIND(TKamtorus_Vector);
VELUTONE_DYNAMIC_KIND(TMartin_Vector);
VELUTONE_DYNAMIC_KIND(TPolar_Vector);
VELUTONE_DYNAMIC_KIND(TPopcorn_Vector);

#undef VELUTONE_DYNAMIC_KIND

// Lorenz integrates a flow rather than iterating a map: it holds the next point besides the current
// one, so that element 1 is the starting point itself.
class TLorenz_Vector final : public TDynamic_Kind<TLorenz_Vector> {
  public:
    using TDynamic_Kind::TDynamic_Kind;
    static const TDynamic_Defaults defaults;
    // The fixed Euler time step.
    static constexpr long double time_step = 0.01L;

  protected:
    void restart() override;
    void step() override;

  private:
    std::array<long double, 3> next{};
};
