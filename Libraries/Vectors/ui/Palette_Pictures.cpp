/*
 * Draws small pictures in code, each chosen by name from a table of painting functions.
 * named_picture looks up the function, prepares a transparent pixmap and scales the painter so
 * that the 32-unit grid fills it, whatever the size. The functions therefore work in grid units
 * only, and shapes drawn later cover earlier ones. Helpers leave their own pen and brush set on
 * the painter, so a caller that draws on after one must set its own again.
 */
#include "Palette_Pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace {

// Every picture is drawn on a 32 x 32 grid; the painter scales it to the wanted size.
using TPainter_Function = std::function<void(QPainter&)>;

const QColor ink(40, 40, 48);
const QColor blue(30, 90, 200);
const QColor green(20, 140, 60);
const QColor red(200, 40, 40);
const QColor amber(225, 150, 20);

QPen pen(const QColor& colour, qreal width) {
    // The width is in grid units and grows with the picture: 2 becomes 4 pixels when the picture
    // is 64 pixels wide.
    QPen p(colour, width);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
}

void text_glyph(QPainter& p, const QString& text, const QColor& colour, int pixel_size, bool italic = false,
                QRectF box = QRectF(0, 0, 32, 32)) {
    QFont font("Serif");
    // A pixel size is scaled by the painter like the shapes; a point size would also depend on the
    // screen's resolution.
    font.setPixelSize(pixel_size);
    font.setItalic(italic);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

void folder(QPainter& p) {
    QPainterPath back;
    back.moveTo(3, 9);
    back.lineTo(12, 9);
    back.lineTo(15, 12);
    back.lineTo(28, 12);
    back.lineTo(28, 26);
    back.lineTo(3, 26);
    back.closeSubpath();
    p.setPen(pen(QColor(150, 100, 20), 1.5));
    p.setBrush(QColor(240, 200, 90));
    p.drawPath(back);
    QPainterPath front;
    // The front shares the base line at y 26, but its top edge is shifted right to 7..31, so the
    // folder looks open. It is drawn over the back and keeps the back's pen.
    front.moveTo(3, 26);
    front.lineTo(7, 15);
    front.lineTo(31, 15);
    front.lineTo(28, 26);
    front.closeSubpath();
    p.setBrush(QColor(250, 220, 120));
    p.drawPath(front);
}

void disk(QPainter& p) {
    p.setPen(pen(QColor(20, 50, 120), 1.5));
    p.setBrush(QColor(60, 110, 200));
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 4, 14, 9));
    p.setBrush(QColor(220, 225, 235));
    p.drawRect(QRectF(8, 18, 16, 10));
    // Drawn last because it lies on the white rectangle.
    p.setBrush(QColor(20, 50, 120));
    p.drawRect(QRectF(18, 6, 3, 5));
}

void arrow_head(QPainter& p, QPointF tip, qreal angle, const QColor& colour) {
    QPainterPath head;
    head.moveTo(tip);
    // 2.6 radians is about 149 degrees, so both rear corners lie behind the tip, 7 units away. For
    // tip (28, 11) and angle 0 they are near (22, 14.6) and (22, 7.4).
    head.lineTo(tip + QPointF(std::cos(angle + 2.6) * 7, std::sin(angle + 2.6) * 7));
    head.lineTo(tip + QPointF(std::cos(angle - 2.6) * 7, std::sin(angle - 2.6) * 7));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(head);
}

void loop(QPainter& p) {
    p.setPen(pen(green, 3));
    p.setBrush(Qt::NoBrush);
    // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. This one
    // runs from 100 to 390 degrees, which leaves a gap between 30 and 100 degrees at the upper
    // right.
    p.drawArc(QRectF(6, 6, 20, 20), 100 * 16, 290 * 16);
    // Points left, with its tip just beyond the start of the arc at about (14.3, 6.2).
    arrow_head(p, QPointF(13, 6.5), std::numbers::pi, green);
}

void sync(QPainter& p, bool on) {
    const QColor colour = on ? red : blue;
    p.setPen(pen(colour, 2.5));
    // The line ends at 23, under the head, whose tip is at 28; a line up to 28 would blunt the tip
    // with its round cap.
    p.drawLine(QPointF(5, 11), QPointF(23, 11));
    arrow_head(p, QPointF(28, 11), 0, colour);
    // arrow_head has switched the pen off, so without this the second line would not show.
    p.setPen(pen(colour, 2.5));
    p.drawLine(QPointF(27, 21), QPointF(9, 21));
    arrow_head(p, QPointF(4, 21), std::numbers::pi, colour);
}

void globe(QPainter& p) {
    p.setPen(pen(QColor(20, 80, 150), 1.6));
    p.setBrush(QColor(150, 200, 240));
    p.drawEllipse(QRectF(4, 4, 24, 24));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(11, 4, 10, 24));
    p.drawLine(QPointF(4, 16), QPointF(28, 16));
    // At this height the circle reaches from about 5.6 to 26.4, so the line ends just inside the
    // outline.
    p.drawLine(QPointF(6.5, 10), QPointF(25.5, 10));
    p.drawLine(QPointF(6.5, 22), QPointF(25.5, 22));
}

void emergency(QPainter& p) {
    QPainterPath octagon;
    for (int k = 0; k < 8; ++k) {
        // Starting at 22.5 degrees puts flat sides at the top and bottom instead of corners; the
        // first corner is near (28, 21).
        qreal a = std::numbers::pi / 8 + k * std::numbers::pi / 4;
        QPointF point(16 + 13 * std::cos(a), 16 + 13 * std::sin(a));
        // The first point has to open the path, since a path that begins with lineTo starts from
        // (0, 0).
        k == 0 ? octagon.moveTo(point) : octagon.lineTo(point);
    }
    octagon.closeSubpath();
    p.setPen(pen(QColor(120, 0, 0), 1.2));
    p.setBrush(red);
    p.drawPath(octagon);
    text_glyph(p, "!", Qt::white, 20);
}

void wizard(QPainter& p) {
    p.setPen(pen(QColor(90, 60, 30), 3));
    p.drawLine(QPointF(6, 27), QPointF(20, 13));
    QPainterPath star;
    for (int k = 0; k < 10; ++k) {
        // Ten points, 36 degrees apart, start straight up because y grows downwards. Even ones lie
        // 8 units out and odd ones 3.5: the first is (23, 1), the second about (25.1, 6.2).
        qreal a = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
        qreal r = k % 2 == 0 ? 8 : 3.5;
        QPointF point(23 + r * std::cos(a), 9 + r * std::sin(a));
        k == 0 ? star.moveTo(point) : star.lineTo(point);
    }
    star.closeSubpath();
    p.setPen(pen(QColor(170, 110, 0), 1));
    p.setBrush(QColor(255, 210, 40));
    p.drawPath(star);
}

// Expects left to be smaller than right in both directions; the flag only decides which side gets
// the tip. The height from 7 to 25 matches the bars in transport.
QPainterPath triangle(qreal left, qreal right, bool pointing_right = true) {
    QPainterPath path;
    if (pointing_right) {
        path.moveTo(left, 7);
        path.lineTo(right, 16);
        path.lineTo(left, 25);
    } else {
        path.moveTo(right, 7);
        path.lineTo(left, 16);
        path.lineTo(right, 25);
    }
    path.closeSubpath();
    return path;
}

void transport(QPainter& p, const std::string& which) {
    p.setPen(Qt::NoPen);
    // The default colour, which Play and Stop replace. A word that matches no branch draws
    // nothing.
    p.setBrush(ink);
    if (which == "Play") {
        p.setBrush(green);
        p.drawPath(triangle(9, 25));
    } else if (which == "Pause") {
        p.drawRect(QRectF(9, 7, 5, 18));
        p.drawRect(QRectF(18, 7, 5, 18));
    } else if (which == "Stop") {
        p.setBrush(red);
        p.drawRect(QRectF(8, 8, 16, 16));
    } else if (which == "Rewind") {
        p.drawRect(QRectF(5, 7, 3, 18));
        // The two triangles share the edge at 17 and the first touches the bar at 8, so the three
        // shapes read as one sign.
        p.drawPath(triangle(8, 17, false));
        p.drawPath(triangle(17, 26, false));
    } else if (which == "Step") {
        p.drawPath(triangle(7, 21));
        p.drawRect(QRectF(22, 7, 3, 18));
    }
}

void note(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // Confines the shift and tilt to the head; the stem and flag below use plain grid positions.
    p.save();
    p.translate(12, 24);
    // A negative angle turns counter-clockwise and lifts the right end of the head to about (17.6,
    // 21.9), where the stem at 17.3 meets it.
    p.rotate(-20);
    p.drawEllipse(QRectF(-6, -4, 12, 8));
    p.restore();
    p.setPen(pen(ink, 2.2));
    p.drawLine(QPointF(17.3, 23), QPointF(17.3, 5));
    QPainterPath flag;
    flag.moveTo(17.3, 5);
    flag.cubicTo(20, 10, 27, 11, 24, 19);
    // drawPath would otherwise fill the area between the open curve and its chord.
    p.setBrush(Qt::NoBrush);
    p.drawPath(flag);
}

void duration(QPainter& p) {
    p.setPen(pen(ink, 2));
    p.setBrush(QColor(230, 230, 235));
    QPainterPath glass;
    glass.moveTo(8, 4);
    glass.lineTo(24, 4);
    glass.lineTo(17, 16);
    glass.lineTo(24, 28);
    glass.lineTo(8, 28);
    glass.lineTo(15, 16);
    glass.closeSubpath();
    p.drawPath(glass);
    p.setPen(Qt::NoPen);
    p.setBrush(amber);
    // The triangle stays within the lower half of the glass, which narrows to 15..17 at y 16, so
    // it needs no clipping.
    QPainterPath sand;
    sand.moveTo(11, 27);
    sand.lineTo(21, 27);
    sand.lineTo(16, 20);
    sand.closeSubpath();
    p.drawPath(sand);
}

void speed(QPainter& p) {
    QPainterPath wedge;
    wedge.moveTo(4, 26);
    wedge.lineTo(28, 26);
    wedge.lineTo(28, 6);
    wedge.closeSubpath();
    // Both ends have the same y, so the colour changes only from left to right, over exactly the
    // width of the wedge.
    QLinearGradient fade(4, 0, 28, 0);
    fade.setColorAt(0, QColor(255, 220, 120));
    fade.setColorAt(1, red);
    p.setPen(pen(ink, 1.5));
    p.setBrush(fade);
    p.drawPath(wedge);
}

void clock(QPainter& p) {
    p.setPen(pen(ink, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(4, 4, 24, 24));
    p.drawLine(QPointF(16, 16), QPointF(16, 8));
    p.drawLine(QPointF(16, 16), QPointF(22, 19));
}

void sine(QPainter& p) {
    QPainterPath wave;
    for (int x = 3; x <= 29; ++x) {
        // The 26 units from 3 to 29 hold one full period. The minus sign makes the wave rise
        // first, as y grows downwards: y is 16 at x 3, about 6.1 at x 9 and 16 again at x 16.
        qreal y = 16 - 10 * std::sin((x - 3) / 26.0 * 2 * std::numbers::pi);
        x == 3 ? wave.moveTo(x, y) : wave.lineTo(x, y);
    }
    p.setPen(pen(QColor(200, 200, 210), 1));
    p.drawLine(QPointF(3, 16), QPointF(29, 16));
    p.setPen(pen(blue, 2.4));
    p.drawPath(wave);
}

void staircase(QPainter& p) {
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 5; ++k) {
        p.setBrush(QColor::fromHsv(120 + k * 20, 170, 200));
        qreal h = 5 + k * 5;
        // Subtracting h from 29 stands every bar on the same base line. The last one, k = 4, is 25
        // high and begins at x 24.6 and y 4; a step of 5.4 with a width of 4.6 leaves gaps of 0.8.
        p.drawRect(QRectF(3 + k * 5.4, 29 - h, 4.6, h));
    }
}

void text_lines(QPainter& p) {
    text_glyph(p, "Ab", ink, 15, false, QRectF(0, 0, 32, 17));
    p.setPen(pen(QColor(120, 120, 130), 2));
    // Lines at y 20, 24 and 28; the last is shorter, like the end of a paragraph.
    for (int k = 0; k < 3; ++k)
        p.drawLine(QPointF(5, 20 + k * 4), QPointF(k == 2 ? 18 : 27, 20 + k * 4));
}

void scissors(QPainter& p) {
    p.setPen(pen(QColor(110, 120, 140), 2.4));
    p.drawLine(QPointF(9, 4), QPointF(20, 21));
    p.drawLine(QPointF(23, 4), QPointF(12, 21));
    p.setPen(pen(red, 2.2));
    // Without a fill the ends of the blades stay visible inside the rings.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(5, 20, 8, 8));
    p.drawEllipse(QRectF(19, 20, 8, 8));
}

void page(QPainter& p, const QRectF& box) {
    p.setPen(pen(QColor(90, 90, 100), 1.4));
    p.setBrush(Qt::white);
    p.drawRect(box);
    p.setPen(pen(QColor(150, 160, 190), 1.2));
    // The number of lines follows the box: one from y 3 to 22 gets lines at 7, 10.5, 14 and 17.5,
    // while 21 would come too close to the lower edge.
    for (qreal y = box.top() + 4; y < box.bottom() - 2; y += 3.5)
        p.drawLine(QPointF(box.left() + 3, y), QPointF(box.right() - 3, y));
}

void copies(QPainter& p) {
    page(p, QRectF(4, 3, 15, 19));
    // The white fill of this page hides the part of the first one it overlaps.
    page(p, QRectF(13, 10, 15, 19));
}

void clipboard(QPainter& p) {
    p.setPen(pen(QColor(120, 80, 30), 1.5));
    p.setBrush(QColor(200, 150, 80));
    p.drawRoundedRect(QRectF(5, 5, 20, 24), 2, 2);
    p.setBrush(QColor(170, 170, 180));
    p.drawRoundedRect(QRectF(10, 2, 10, 6), 1.5, 1.5);
    page(p, QRectF(14, 12, 14, 17));
}

const std::map<std::string, TPainter_Function>& painters() {
    // Built once, on the first look-up. Names must match exactly, including case.
    static const std::map<std::string, TPainter_Function> table = {
        {"Open", folder},
        {"BM_FILE_OPEN", folder},
        {"Save", disk},
        {"Cut", scissors},
        {"Copy", copies},
        {"Paste", clipboard},
        {"Loop", loop},
        {"Sync", [](QPainter& p) { sync(p, false); }},
        {"Sync On", [](QPainter& p) { sync(p, true); }},
        {"Global", globe},
        {"Emergency", emergency},
        {"Wizard", wizard},
        {"Play", [](QPainter& p) { transport(p, "Play"); }},
        {"Pause", [](QPainter& p) { transport(p, "Pause"); }},
        {"Stop", [](QPainter& p) { transport(p, "Stop"); }},
        {"Rewind", [](QPainter& p) { transport(p, "Rewind"); }},
        {"Step", [](QPainter& p) { transport(p, "Step"); }},
        {"Notes", note},
        {"Duration", duration},
        {"Speed", speed},
        {"Time", clock},
        {"BM_USER", [](QPainter& p) { text_glyph(p, "f(x)", QColor(170, 30, 30), 12, true); }},
        {"BM_NUMERIC", [](QPainter& p) { text_glyph(p, "123", blue, 13); }},
        {"BM_TEXT", text_lines},
        {"BM_FUNCTION", sine},
        {"BM_PI", [](QPainter& p) { text_glyph(p, QString(QChar(0x03C0)), green, 24); }},
        {"BM_E", [](QPainter& p) { text_glyph(p, "e", QColor(130, 50, 160), 26, true); }},
        {"BM_GENERATE", staircase},
    };
    return table;
}

} // namespace

QPixmap named_picture(const std::string& name, int edge, qreal device_pixel_ratio) {
    auto found = painters().find(name);
    // An unknown name gives a null pixmap, which the caller can test with isNull().
    if (found == painters().end()) return {};
    // edge is in logical units: 32 at a ratio of 1.5 gives 48 real pixels and a painter scale of
    // 1.5.
    int pixels = static_cast<int>(std::lround(edge * device_pixel_ratio));
    QPixmap pixmap(pixels, pixels);
    // A new pixmap has undefined contents, so it must be cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    {
        // Lives in its own block so that painting has ended before the pixmap is altered and
        // returned.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(pixels / 32.0, pixels / 32.0);
        found->second(painter);
    }
    // Set only after painting: a painter opened on a pixmap that already has a ratio applies it
    // itself, and the picture would be scaled twice.
    pixmap.setDevicePixelRatio(device_pixel_ratio);
    return pixmap;
}
