#pragma once
// Small vectors and canvases for the tests of the vector base and its users.
#include "Canvas.h"
#include "Vector.h"

#include <stdexcept>
#include <string>
#include <vector>

// Every element of the current dimension, read in order from 1.
inline std::vector<long double> read_all(TVector& vector) {
    std::vector<long double> values;
    for (std::int32_t i = 1; i <= vector.get_size(); ++i)
        values.push_back(vector.get_value(i));
    return values;
}

// A vector of literal values with the dimensions it is given. update() can be made to fail, and the
// vector can report its destruction.
class TFixed_Vector : public TVector {
public:
    explicit TFixed_Vector(std::vector<long double> values, std::string vector_name = "Fixed",
                           std::array<bool, 3> present = {false, true, false})
        : TVector(static_cast<std::int32_t>(values.size())), values_(std::move(values)) {
        type_word = "Fixed";
        name = std::move(vector_name);
        dimensions = present;
    }
    ~TFixed_Vector() override {
        if (destroyed) *destroyed = true;
    }

    std::unique_ptr<TVector> create_copy() const override {
        auto copy = std::make_unique<TFixed_Vector>(values_);
        copy_common_to(*copy);
        return copy;
    }
    void set_defaults() override {}
    long double get_value(std::int32_t index) override {
        ++reads;
        return values_.at(static_cast<size_t>(index - 1));
    }
    void compute_range(int d) override { standard_range_scan(d); }
    void update() override {
        if (fail_update) throw std::runtime_error(fail_update);
        compute_range(dimension_y);
    }
    void draw(TCanvas& canvas, TColor pen, int left, int top, int right, int bottom) override {
        drawn_rect = {left, top, right, bottom};
        drawn_colour = pen;
        canvas.fill_rect(0, 0, canvas.width(), canvas.height(), pen);
    }

    const char* fail_update = nullptr;
    bool* destroyed = nullptr;
    int reads = 0;
    std::array<int, 4> drawn_rect{};
    TColor drawn_colour = 0;

private:
    std::vector<long double> values_;
};

// Records the pen operations instead of drawing.
class TRecording_Canvas : public TCanvas {
public:
    explicit TRecording_Canvas(int w = 100, int h = 100) : w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    void set_pen_color(TColor color) override { ops.push_back("pen " + std::to_string(color)); }
    void set_pen_width(int pixels) override { ops.push_back("width " + std::to_string(pixels)); }
    void move_to(int x, int y) override {
        ops.push_back("move " + std::to_string(x) + " " + std::to_string(y));
    }
    void line_to(int x, int y) override {
        ops.push_back("line " + std::to_string(x) + " " + std::to_string(y));
    }
    void set_pixel(int, int, TColor) override { ops.push_back("pixel"); }
    TColor get_pixel(int, int) const override { return 0; }
    void fill_rect(int, int, int, int, TColor) override { ops.push_back("fill"); }

    std::vector<std::string> ops;

private:
    int w_, h_;
};
