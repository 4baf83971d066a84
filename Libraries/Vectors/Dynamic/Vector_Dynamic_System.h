#pragma once
// The iterated maps of the plane and of space: a series is the orbit of a starting point under one
// step of the kind, never stored but recomputed from the start whenever it is read out of order. The
// base carries everything the kinds share; a kind supplies its defaults and its step only.
#include "Vector.h"

#include <array>
#include <cstdint>
#include <string>

class TVector_Dynamic_System : public TVector {
  public:
    static constexpr int parameter_count = 9;
    // Fixed for the program and shared by every kind; "Size" mirrors the size while an editor runs.
    static constexpr std::array<const char*, parameter_count> parameter_names = {
        "Size", "X0", "Y0", "Z0", "a", "b", "c", "d", "e"};
    enum Parameter { p_size, p_x0, p_y0, p_z0, p_a, p_b, p_c, p_d, p_e };

    explicit TVector_Dynamic_System(std::int32_t size);

    void set_defaults() override;
    void set_size(std::int32_t count) override;
    void resize(std::int32_t count) override;
    long double get_value(std::int32_t index) override;
    void compute_range(int d) override;
    void update() override;
    void read_section(TText_Reader& file) override;
    void write_section(TText_Writer& file) override;
    void draw(TCanvas& canvas, TColor colour, int left, int top, int right, int bottom) override;
    // Exact, case-sensitive names; an unknown one is reported and ignored. Always true.
    bool set_parameter(const std::string& name, long double value) override;
    long double get_parameter(const std::string& name) const;
    long double get_parameter(Parameter p) const;
    int get_visible_parameters() const { return visible_parameters; }
    // The class name that the out-of-bounds message starts with.
    virtual const char* class_name() const = 0;

  protected:
    // Puts the point back at the start of the orbit.
    virtual void restart();
    // Moves the point one step on; last_index still names the element the point belonged to.
    virtual void step() = 0;
    long double parameter(Parameter p) const { return parameter_values[p]; }
    // The eight lines X0 .. e with the given values, then the closing lines.
    void write_parameter_lines(TText_Writer& file, const std::array<long double, 8>& values) const;
    // Parameter lines up to and including "[End]", each through set_parameter.
    void read_parameter_lines(TText_Reader& file);

    std::int32_t last_index = -1;
    std::array<long double, 3> point{};
    std::int16_t visible_parameters = 0;
    std::array<long double, parameter_count> parameter_values{};

  private:
    void advance();
    int find_parameter(const std::string& name) const;
};
