/*
 * Drives a TPlotter with synthetic mouse events, legend selections and menu actions, then checks
 * the painted picture, the map's parameters and the messages posted. Adding a vector also shows
 * the window, so tests that depend on its real size add first, wait until it is exposed and then
 * paint. A recording user interface is in place for the whole life of the fixture, and posted()
 * counts what it has collected. The last test uses a vector that runs code in the middle of a
 * drawing, to see which widgets take input at that moment.
 */
#include "Complex_Map_Kinds.h"
#include "Test_Application.h"
#include "User_Interface.h"
#include "Vector_1D.h"
#include "Vector_Plotter.h"
#include "Window_Messages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

class Plotter_Test : public ::testing::Test {
protected:
    Plotter_Test() {
        noise.set_name("Noise");
        noise.update();
        // The picture test recognises the curve by this pure red.
        noise.set_colour(clRed);
        map.set_name("Mandelbrot");
        map.update();
        plotter.resize(351, 405);
    }
    // ui.posted is not emptied during a test, so the count is a total since the fixture was built,
    // not since the last action.
    int posted(int message) const {
        return static_cast<int>(
            std::count_if(ui.posted.begin(), ui.posted.end(),
                          [&](const TPosted_Message& m) { return m.message == message; }));
    }
    // Presses at one corner, moves by way of the midpoint and releases at the other corner. The
    // modifier keys accompany the release alone, so a Shift passed here is not yet down at the
    // press or during the moves.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers release_keys = {}) {
        QWidget& box = plotter.paint_box();
        QTest::mousePress(&box, Qt::LeftButton, {}, from);
        QTest::mouseMove(&box, (from + to) / 2);
        QTest::mouseMove(&box, to);
        QTest::mouseRelease(&box, Qt::LeftButton, release_keys, to);
    }

    // The order of these members matters, since they are built from top to bottom. A QApplication
    // must exist before any widget, and ui before the scope that refers to it. The plotter comes
    // last, so it is destroyed first, while the vectors and the interface it uses still exist.
    QApplication& app = test_application();
    TRecording_User_Interface ui;
    TScoped_User_Interface scope{ui};
    TWhite_Noise_Vector noise{64};
    TMandelbrot_Vector map{1000};
    TPlotter plotter;
};

TEST_F(Plotter_Test, MapIsDrawnUnderTheCurvesWithALegendOfBoth) {
    plotter.add_vector_to_plot(&noise);
    plotter.add_vector_to_plot(&map);
    // Adding the same vector again must not give a second legend entry, hence the count of 2
    // below.
    plotter.add_vector_to_plot(&noise);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plotter));
    ASSERT_EQ(plotter.legend().count(), 2);
    EXPECT_EQ(plotter.legend().item(0)->text(), "Mandelbrot");
    EXPECT_EQ(plotter.legend().item(1)->text(), "Noise");

    plotter.paint_plot();
    const QImage& picture = plotter.picture();
    ASSERT_EQ(picture.size(), plotter.paint_box().size());

    // The map drawn alone into a plain pixel buffer of the same size gives the pixels underneath.
    TPixel_Canvas alone(picture.width(), picture.height());
    map.draw(alone, clWhite, 0, 0, picture.width() - 1, picture.height() - 1);
    // Every compared pixel falls into exactly one of three groups: curve, map showing through, or
    // anything else. The last group must stay empty, so a frame, a text or a blended edge inside
    // the compared area would fail the test.
    int red = 0, same = 0, other = 0;
    // The last row and the last column are left out of the comparison.
    for (int y = 0; y < picture.height() - 1; ++y)
        for (int x = 0; x < picture.width() - 1; ++x) {
            const QRgb p = picture.pixel(x, y);
            const TColor expected = alone.get_pixel(x, y);
            if (p == qRgb(255, 0, 0))
                ++red;
            else if (p == qRgb(color_red(expected), color_green(expected), color_blue(expected)))
                ++same;
            else
                ++other;
        }
    EXPECT_GT(red, picture.width() / 2); // the curve runs across the whole width on top
    EXPECT_EQ(other, 0);
    EXPECT_GT(same, 0);
}

TEST_F(Plotter_Test, DraggingOverAMapZoomsToTheRectangle) {
    plotter.add_vector_to_plot(&map);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plotter));
    plotter.paint_plot();
    // Read only after the window is exposed, when the layout has settled; the fractions below
    // divide by these same sizes.
    const int w = plotter.paint_box().width(), h = plotter.paint_box().height();
    const long double x_min = map.get_parameter(parameter_x_min), x_max = map.get_parameter(parameter_x_max);
    const long double y_min = map.get_parameter(parameter_y_min), y_max = map.get_parameter(parameter_y_max);

    // Too small (5 pixels wide) and Shift-cancelled drags change nothing.
    drag({40, 40}, {45, 120});
    // At 100 by 80 pixels this drag is large enough to zoom, so Shift is the only thing that can
    // stop it.
    drag({40, 40}, {140, 120}, Qt::ShiftModifier);
    EXPECT_EQ(map.get_parameter(parameter_x_min), x_min);
    EXPECT_EQ(posted(msg_vectors_changed), 0);
    EXPECT_TRUE(plotter.status_text().isEmpty());

    // Dragged from the lower right to the upper left. The expected values below still take 40 as
    // the lower and 140 as the upper edge, so the corners must be put in order.
    drag({140, 120}, {40, 40});
    EXPECT_TRUE(plotter.status_text().startsWith("New area: (")) << plotter.status_text().toStdString();
    // The new area is drawn at the next turn of the event loop, and the status text goes with it.
    for (int waited = 0; waited < 5000 && !plotter.status_text().isEmpty(); waited += 10)
        QTest::qWait(10);
    // The picture's pixels map linearly onto the old ranges. In a box 400 pixels wide, 40 and 140
    // would give 0.1 and 0.35, so the new x range would run from a tenth to just over a third of
    // the old one.
    const long double fx1 = 40.0L / w, fx2 = 140.0L / w, fy1 = 40.0L / h, fy2 = 120.0L / h;
    // Compared as double, which forgives differences in the last bits of the long double
    // arithmetic.
    EXPECT_DOUBLE_EQ(static_cast<double>(map.get_parameter(parameter_x_min)),
                     static_cast<double>(x_min + fx1 * (x_max - x_min)));
    EXPECT_DOUBLE_EQ(static_cast<double>(map.get_parameter(parameter_x_max)),
                     static_cast<double>(x_min + fx2 * (x_max - x_min)));
    EXPECT_DOUBLE_EQ(static_cast<double>(map.get_parameter(parameter_y_min)),
                     static_cast<double>(y_min + fy1 * (y_max - y_min)));
    EXPECT_DOUBLE_EQ(static_cast<double>(map.get_parameter(parameter_y_max)),
                     static_cast<double>(y_min + fy2 * (y_max - y_min)));
    // One message for the whole zoom, however many mouse moves led to it.
    EXPECT_EQ(posted(msg_vectors_changed), 1);
    EXPECT_TRUE(map.is_changed());
    EXPECT_TRUE(plotter.status_text().isEmpty());
}

TEST_F(Plotter_Test, NoSelectionOverCurvesAlone) {
    plotter.add_vector_to_plot(&noise);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plotter));
    QTest::mousePress(&plotter.paint_box(), Qt::LeftButton, {}, {10, 10});
    QTest::mouseMove(&plotter.paint_box(), {90, 90});
    // Checked while the button is still down, because a selection would show its text during the
    // drag.
    EXPECT_TRUE(plotter.status_text().isEmpty());
    QTest::mouseRelease(&plotter.paint_box(), Qt::LeftButton, {}, {90, 90});
    EXPECT_EQ(posted(msg_vectors_changed), 0);
}

TEST_F(Plotter_Test, LegendCommandsAndClosing) {
    plotter.add_vector_to_plot(&map);
    plotter.add_vector_to_plot(&noise);
    plotter.paint_plot();

    // Item 0 is the map although it was added first only by chance: maps stand before curves in
    // any case. Removing it leaves Noise.
    plotter.legend().item(0)->setSelected(true);
    plotter.menu_action("Remove1")->trigger();
    // Stops the test here if the removal failed, since the next line relies on an item 0 being
    // there.
    ASSERT_EQ(plotter.plot_list().count(), 1);
    EXPECT_EQ(plotter.legend().item(0)->text(), "Noise");

    plotter.copy_plot();
    EXPECT_EQ(QApplication::clipboard()->image().size(), plotter.picture().size());

    plotter.close();
    // Closing does more than hide the window: it posts its message once and empties both the list
    // and the legend.
    EXPECT_EQ(posted(msg_plotter_closed), 1);
    EXPECT_TRUE(plotter.plot_list().empty());
    EXPECT_EQ(plotter.legend().count(), 0);

    // Opened again, the plot is empty.
    plotter.add_vector_to_plot(nullptr);
    // A null vector adds nothing, but the call still shows the window.
    EXPECT_TRUE(plotter.isVisible());
    EXPECT_TRUE(plotter.plot_list().empty());
}

// A vector whose drawing runs a probe, as a long drawing lets the user interface breathe.
class TProbe_Vector : public TVector {
public:
    explicit TProbe_Vector(std::function<void()> probe) : TVector(2), probe_(std::move(probe)) {
        name = "Probe";
        dimensions[dimension_y] = true;
    }
    // The copy gets its own std::function, but whatever the probe captured by reference is still
    // shared with the original.
    std::unique_ptr<TVector> create_copy() const override { return std::make_unique<TProbe_Vector>(probe_); }
    void set_defaults() override {}
    void compute_range(int) override {}
    void update() override {}
    // Legend icons are drawn too; only the plot's drawing runs the probe.
    void draw(TCanvas& canvas, TColor, int, int, int, int) override {
        // The width tells the two kinds of drawing apart: a canvas of 64 pixels or less counts as
        // an icon. A plot that narrow would never run the probe.
        if (canvas.width() > 64) probe_();
    }

private:
    std::function<void()> probe_;
};

TEST_F(Plotter_Test, WhileDrawingOnlyThePlotterTakesInput) {
    QPushButton elsewhere("Delete");
    elsewhere.show();
    int clicks = 0;
    QObject::connect(&elsewhere, &QPushButton::clicked, [&] { ++clicks; });
    auto click = [](QWidget& target) {
        QTest::mouseClick(&target, Qt::LeftButton, {}, target.rect().center());
    };
    // A child of the plotter, so its clicks must get through during the drawing. As a local object
    // it is destroyed before the plotter and leaves its parent's list of children, so it is not
    // deleted twice.
    QPushButton inside("Inside", &plotter);
    int inside_clicks = 0;
    QObject::connect(&inside, &QPushButton::clicked, [&] { ++inside_clicks; });
    // Runs in the middle of paint_plot and clicks both buttons, first the one outside the plotter,
    // then the one inside.
    TProbe_Vector probe([&] {
        click(elsewhere);
        click(inside);
    });
    plotter.add_vector_to_plot(&probe);
    plotter.paint_plot();
    EXPECT_EQ(clicks, 0);
    // Exactly one, which also proves that the probe ran; without it, zero clicks elsewhere would
    // mean nothing.
    EXPECT_EQ(inside_clicks, 1);
    // The block must end with the drawing: the same button takes a click again.
    click(elsewhere);
    EXPECT_EQ(clicks, 1);
    // The probe is local and dies before the fixture's plotter, so the plot has to let go of it
    // first.
    plotter.clear_plot();
}

} // namespace
