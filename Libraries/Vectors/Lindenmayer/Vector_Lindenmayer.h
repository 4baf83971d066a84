#pragma once
// The Lindenmayer vector: the drawing of an L-system as numbers. Every drawn line gives two elements,
// its start and its end point, in two dimensions X and Y. The vector keeps the rule lines (in its
// tree), the depth and the angle, and stores them in its section and in Lindenmayer files (".l").
#include "Lindenmayer_Tree.h"
#include "Real48.h"
#include "Vector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TLindenmayer_Vector : public TVector {
  public:
    explicit TLindenmayer_Vector(std::int32_t size);

    // Copies only what every vector has: the copy has no tree until it is built.
    std::unique_ptr<TVector> create_copy() const override { return copy_as<TLindenmayer_Vector>(); }
    // Depth 4, angle 25.7, X and Y, green; neither creates nor drops a tree.
    void set_defaults() override;
    // The size follows the drawing; neither may be changed from outside.
    void resize(std::int32_t) override {}
    void set_value(std::int32_t, long double) override {}
    // Element 2m+1 is the start of line m (from 0), 2m+2 its end; indexes past the end wrap around.
    // ELindenmayerError without a tree or without lines.
    long double get_value(std::int32_t index) override;
    void compute_range(int dimension) override { standard_range_scan(dimension); }
    // X, then Y; the current dimension stays Y.
    void update() override;
    // The common lines, then Depth, Angle, Name, Axiom and the rules. Errors after the common lines are
    // ignored and leave the vector as it was.
    void read_section(TText_Reader& file) override;
    void write_section(TText_Writer& file) override;
    // ELindenmayerError without a tree; otherwise the registered editor.
    int edit() override;
    // Lines between the scaled start and end points; larger Y values are drawn lower.
    void draw(TCanvas& canvas, TColor colour, int left, int top, int right, int bottom) override;
    // "Depth" and "Angle" rebuild the drawing from the current rules with the new value; on an error the
    // vector keeps its old drawing, depth and angle. Other names show a message.
    bool set_parameter(const std::string& parameter, long double value) override;

    // A new tree from the rule lines with the vector's depth and angle; size becomes twice its lines.
    // On an error the previous tree and size stay.
    void build_rules(const std::vector<std::string>& rule_lines);
    // ELindenmayerError without a tree.
    std::vector<std::string> rule_list() const;
    // Without a new build.
    void set_depth_and_angle(std::int16_t new_depth, long double new_angle);

    std::int16_t get_depth() const { return depth; }
    TReal48 get_angle() const { return angle; }
    // nullptr until the first successful build.
    const TTree* get_tree() const { return tree.get(); }

  private:
    const TTree& require_tree() const;

    std::int16_t depth = 4;
    TReal48 angle = 0;
    std::unique_ptr<TTree> tree;
};

// The rule lines of the generator palette's vector: "F" and "F = F [ + F ] F [ - F ] F ".
std::vector<std::string> palette_rule_lines();
// The palette's vector, built: 625 lines at depth 4, size 1250.
std::unique_ptr<TLindenmayer_Vector> make_palette_lindenmayer();

// The text of a Lindenmayer file: the vector's section as it writes it, under the name "Lindenmayer".
std::string lindenmayer_file_text(TLindenmayer_Vector& vector);
void write_lindenmayer_file(TLindenmayer_Vector& vector, const std::string& path);
// A new vector from a Lindenmayer file: the header line is skipped and the rest read with
// read_section, so a file it cannot make sense of gives a vector without a tree. EInOutError when the
// file cannot be read; EIO when its common lines are broken.
std::unique_ptr<TLindenmayer_Vector> read_lindenmayer_file(const std::string& path);
std::unique_ptr<TLindenmayer_Vector> read_lindenmayer_text(const std::string& text);
