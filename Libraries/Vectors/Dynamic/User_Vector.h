#pragma once
// The iterated map that the user writes: one formula each for X, Y and Z, evaluated for T = 1 .. size
// with the previous point and five constants a to e. A dimension exists exactly when its formula does.
#include "Parser.h"
#include "Vector_Dynamic_System.h"

#include <array>
#include <memory>
#include <string>

class TUser_Vector final : public TVector_Dynamic_System {
  public:
    // Created with the defaults and then the wanted size, so that a vector read from a file keeps the
    // size of its header.
    explicit TUser_Vector(std::int32_t size);

    std::unique_ptr<TVector> create_copy() const override { return copy_as<TUser_Vector>(); }
    void set_defaults() override;
    // The ranges come from update alone, which covers all dimensions in one pass.
    void compute_range(int) override {}
    // Bounds over the initial point and elements 1 .. size - 1.
    void update() override;
    void read_section(TText_Reader& file) override;
    void write_section(TText_Writer& file) override;
    void draw(TCanvas& canvas, TColor colour, int left, int top, int right, int bottom) override;
    const char* class_name() const override { return "TUser_Vector"; }

    void set_state(std::int32_t new_size, const std::array<long double, 3>& new_initial,
                   const std::array<long double, 5>& new_constants);
    void reset();

    // The formula of dimension d as the user typed it, blanks included; empty for none.
    const std::string& formula(int d) const { return formulas[d]; }
    // Keeps typed as the formula of d. A non-empty one is assigned without its blanks (raising the
    // parser's error for a malformed text), gets the constants a..e as they are in `for_constants`,
    // and its dimension becomes present and current; an empty one removes the dimension.
    void assign_formula(int d, const std::string& typed, const std::array<long double, 5>& for_constants);
    const std::array<long double, 3>& get_initial() const { return initial; }
    const std::array<long double, 5>& get_constants() const { return constants; }

  protected:
    void restart() override { reset(); }
    void step() override;

  private:
    std::array<TParser, 3> parsers;
    std::array<std::string, 3> formulas;
    std::array<long double, 3> initial{};
    std::array<long double, 5> constants{};
    std::array<long double, 3> previous{};
};
