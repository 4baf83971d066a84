/*
 * Checks visible_geometry with plain rectangles, then checks through a real restart that a stored
 * placement reaches the window.
 */
#include "Window_Fixture.h"
#include "Window_Placement.h"

#include <QScreen>

TEST(Window_Placement, KeepsWhatAMonitorShowsAndBringsBackWhatNoneDoes) {
    const QRect left(0, 0, 1920, 1040), right(1920, 0, 1280, 1000);
    struct Case {
        const char* what;
        QRect stored;
        QList<QRect> screens;
        QRect expected;
    };
    // A moved window is centred on the remaining screen: (1920 - 800) / 2 = 560 and (1040 - 600) /
    // 2 = 220. With 420 of 800 pixels showing it stays, with 10 it moves. A window larger than the
    // screen is cut to 1920 x 1040.
    const Case cases[] = {
        {"on the primary", {100, 80, 800, 600}, {left}, {100, 80, 800, 600}},
        {"on the second monitor", {2000, 100, 800, 600}, {left, right}, {2000, 100, 800, 600}},
        {"half off the right edge", {1500, 100, 800, 600}, {left}, {1500, 100, 800, 600}},
        {"second monitor gone", {2000, 100, 800, 600}, {left}, {560, 220, 800, 600}},
        {"only the bottom edge shows", {100, -590, 800, 600}, {left}, {560, 220, 800, 600}},
        {"title a sliver at the left", {-790, 100, 800, 600}, {left}, {560, 220, 800, 600}},
        {"larger than what is left", {3000, 0, 2400, 1400}, {left}, {0, 0, 1920, 1040}},
        {"no monitor known", {5000, 5000, 800, 600}, {}, {5000, 5000, 800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(visible_geometry(c.stored, c.screens), c.expected);
    }
}

class Window_Placement_Test : public Window_Test {};

TEST_F(Window_Placement_Test, APlacementOffEveryMonitorOpensWhereItCanBeSeen) {
    close_window();
    {
        // The block destroys this object before the window reopens, which writes the pending
        // values to the file.
        QSettings store(QString::fromStdString(ini_path), QSettings::IniFormat);
        store.setValue("Left", 5000);
        store.setValue("Top", 4000);
        store.setValue("Width", 640);
        store.setValue("Height", 480);
        store.setValue("State", 0);
    }
    open_window();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(main->geometry().center())) << main->x() << "," << main->y();
}
