/*
 * Checks the places where the program meets Qt: file filters, messages posted between threads, and
 * drawing on images and icons. The tests use plain TEST without the window fixture, so those that
 * need a Qt application call test_application first.
 */
#include "Window_Fixture.h"

#include "Qt_Canvas.h"

#include <thread>

// A label that already names its pattern in brackets is kept as it is, while "Pictures" gets its
// patterns appended, with the semicolon between them turned into a blank. Pairs are joined by two
// semicolons.
TEST(Qt_File_Filter, PairsBecomeQtFilters) {
    struct Case {
        const char* filter;
        const char* expected;
    };
    const Case cases[] = {
        {"Velutone file (*.vlt)|*.vlt", "Velutone file (*.vlt)"},
        {"Velutone file (*.vlt)|*.vlt|MIDI file (*.mid)|*.mid", "Velutone file (*.vlt);;MIDI file (*.mid)"},
        {"Pictures|*.bmp;*.png", "Pictures (*.bmp *.png)"},
        {"Text files (*.txt)|*.txt|Bitmaps (*.bmp)|*.bmp|Numbers (*.prn)|*.prn|Lindenmayer files (*.l)|*.l",
         "Text files (*.txt);;Bitmaps (*.bmp);;Numbers (*.prn);;Lindenmayer files (*.l)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qt_file_filter(c.filter).toStdString(), c.expected) << c.filter;
    EXPECT_EQ(filter_extension("MIDI file (*.mid)"), ".mid");
    // A bare star carries no extension, so the result is empty.
    EXPECT_EQ(filter_extension("All (*)"), "");
}

TEST(Qt_User_Interface, MessagesPostedFromAnotherThreadArriveInOrderOnTheUiThread) {
    test_application();
    TQt_User_Interface ui;
    std::vector<TPosted_Message> received;
    bool off_thread = false;
    const auto ui_thread = std::this_thread::get_id();
    ui.set_handler([&](const TPosted_Message& m) {
        off_thread = off_thread || std::this_thread::get_id() != ui_thread;
        received.push_back(m);
    });
    const int count = 2000;
    std::thread poster([&] {
        // The two numbers differ, i and 2 * i, so a lost, swapped or reordered message shows up in
        // the final loop.
        for (int i = 0; i < count; ++i)
            ui.post_message(2056, i, i * 2);
    });
    // After the join all posts are made, yet this thread has handled no events, so the list must
    // still be empty.
    poster.join();
    EXPECT_TRUE(received.empty()) << "delivered only by the event loop";
    ASSERT_TRUE(QTest::qWaitFor([&] { return static_cast<int>(received.size()) == count; }, 5000));
    EXPECT_FALSE(off_thread);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(received[static_cast<size_t>(i)].first, i);
        EXPECT_EQ(received[static_cast<size_t>(i)].second, 2 * i);
    }
}

TEST(Qt_Canvas, DrawsWhatThePixelCanvasDraws) {
    test_application();
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the canvas before the image is read back.
        TQt_Canvas canvas(image);
        // The right and bottom edges stay out: pixel (1, 1) turns red and (2, 2) stays white.
        canvas.fill_rect(0, 0, 2, 2, clRed);
        canvas.set_pixel(5, 5, clBlue);
        canvas.set_pen_color(clGreen);
        canvas.move_to(0, 7);
        canvas.line_to(4, 7);
        EXPECT_EQ(canvas.get_pixel(5, 5), clBlue);
    }
    EXPECT_EQ(QColor(image.pixel(1, 1)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(image.pixel(2, 2)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(5, 5)), QColor(0, 0, 255));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(QColor(image.pixel(x, 7)), QColor(0, 128, 0)) << x;
    EXPECT_EQ(QColor(image.pixel(4, 7)), QColor(Qt::white)) << "the end point stays out";
}

TEST(Qt_Canvas, IconBackgroundBecomesTransparent) {
    test_application();
    TPixel_Canvas icon(4, 4, clBtnFace);
    icon.set_pixel(1, 2, clRed);
    QImage image = canvas_pixmap(icon).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(QColor::fromRgba(image.pixel(1, 2)), QColor(255, 0, 0));
    // 64 pixels at a ratio of 2 take up 32 units on screen.
    QPixmap sharp = canvas_pixmap(TPixel_Canvas(64, 64), 2.0);
    EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(32, 32));
}
