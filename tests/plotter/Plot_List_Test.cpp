/*
 * Exercises TPlot_List with plain curves and complex maps: which additions change it, in what
 * order its elements stand, and what a removal does to previewing. The fixture owns the vectors as
 * well as the list; tests choose vectors by a one-letter code and compare the result through
 * names(). The boolean answers of add and remove are checked against the contents, so a refused
 * call must also leave the list as it was.
 */
#include "Complex_Map_Kinds.h"
#include "Plot_List.h"
#include "Vector_1D.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class Plot_List_Test : public ::testing::Test {
protected:
    Plot_List_Test() {
        noise.set_name("Noise");
        curve.set_name("Curve");
        namesake.set_name("Noise");
        mandelbrot.set_name("Mandelbrot");
        julia.set_name("Julia");
    }
    TVector& vector(char code) {
        switch (code) {
        case 'n':
            return noise;
        case 'c':
            return curve;
        case 's':
            return namesake;
        case 'm':
            return mandelbrot;
        default:
            return julia;
        }
    }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const TVector* v : list.elements())
            result.push_back(v->get_name());
        return result;
    }

    // noise and namesake are two objects with one name, so the case "ns" shows that the name
    // decides, not the address.
    TWhite_Noise_Vector noise{16}, curve{16}, namesake{16};
    TMandelbrot_Vector mandelbrot{16};
    TJulia_Vector julia{16};
    // Declared after the vectors, so it is destroyed before them.
    TPlot_List list;
};

struct TAdding_Case {
    const char* adds; // n noise, c curve, s another vector named "Noise", m Mandelbrot, j Julia
    std::vector<std::string> order;
    int changes;
};

TEST_F(Plot_List_Test, AddingKeepsOneEntryPerNameAndOneMapUnderneath) {
    // Traced for "ncmjm": Noise and Curve are appended, Mandelbrot goes in front of both, Julia
    // takes its place, and Mandelbrot takes it back. That is five changes but three entries.
    const TAdding_Case cases[] = {
        {"nn", {"Noise"}, 1},
        {"ns", {"Noise"}, 1},
        {"nc", {"Noise", "Curve"}, 2},
        {"nm", {"Mandelbrot", "Noise"}, 2},
        {"nmj", {"Julia", "Noise"}, 3},
        {"ncmjm", {"Mandelbrot", "Noise", "Curve"}, 5},
        {"mn", {"Mandelbrot", "Noise"}, 2},
        {"mm", {"Mandelbrot"}, 1},
        {"nmm", {"Mandelbrot", "Noise"}, 2},
    };
    for (const TAdding_Case& c : cases) {
        // All rows share the fixture's list, so each has to start from an empty one.
        list.clear();
        int changes = 0;
        for (const char* code = c.adds; *code; ++code)
            changes += list.add(vector(*code)) ? 1 : 0;
        EXPECT_EQ(names(), c.order) << c.adds;
        EXPECT_EQ(changes, c.changes) << c.adds;
    }
}

TEST_F(Plot_List_Test, RemovingStopsThePreviewOfWhatLeaves) {
    for (char code : std::string("ncm"))
        list.add(vector(code));
    // Switched on for every element, so a false seen later can only come from the removal.
    for (TVector* v : list.elements())
        v->set_previewing(true);

    EXPECT_FALSE(list.remove("Nothing"));
    EXPECT_TRUE(list.remove("Noise"));
    EXPECT_FALSE(noise.is_previewing());
    EXPECT_EQ(names(), (std::vector<std::string>{"Mandelbrot", "Curve"}));
    EXPECT_TRUE(list.has_zoomable());

    // Positions of a multiple selection, in any order and out of range ones ignored.
    list.add(noise);
    // The order is now Mandelbrot, Curve, Noise. Positions 2 and 0 take out Noise and Mandelbrot;
    // the repeated 0 must not take Curve, which has moved up to the front by then.
    list.remove_at({2, 0, 7, 0});
    EXPECT_EQ(names(), (std::vector<std::string>{"Curve"}));
    EXPECT_FALSE(mandelbrot.is_previewing());
    EXPECT_FALSE(list.has_zoomable());

    curve.set_previewing(true);
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(curve.is_previewing());
}

} // namespace
