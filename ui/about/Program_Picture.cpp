/*
 * Builds the program's icon from two compiled-in PNG sizes and paints the splash picture around
 * it: a gradient, the icon at the left and two texts beside it. The splash takes its icon through
 * program_icon, which loads the resource before naming a file in it, so callers need no set-up.
 */
#include "Program_Picture.h"

#include <QLinearGradient>
#include <QPainter>

// The pictures are compiled into this static library; naming its resource keeps the linker from leaving
// them out of the program.
static void load_pictures() {
    static const bool loaded = [] {
        Q_INIT_RESOURCE(about);
        return true;
    }();
    (void)loaded;
}

QIcon program_icon() {
    load_pictures();
    QIcon icon;
    icon.addFile(":/velutone/velutone-64.png");
    icon.addFile(":/velutone/velutone-256.png");
    return icon;
}

QPixmap splash_picture(int width, int height, qreal device_pixel_ratio) {
    // Allocated in device pixels but painted in logical ones: 265 x 128 at ratio 2 gives 530 x 256
    // pixels, while the coordinates below stay within 265 x 128.
    QPixmap picture(QSize(width, height) * device_pixel_ratio);
    picture.setDevicePixelRatio(device_pixel_ratio);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient night(0, 0, width * 0.3, height);
    night.setColorAt(0, QColor(0x2b, 0x3a, 0x8c));
    night.setColorAt(1, QColor(0x4a, 0x1a, 0x6b));
    painter.fillRect(QRect(0, 0, width, height), night);
    // At 265 x 128 the icon is 96 square with 16 above and below; the text area then starts at 120
    // and is 137 wide, ending 8 before the right edge.
    const int edge = height - 32;
    painter.drawPixmap(QRect(12, 16, edge, edge),
                       program_icon().pixmap(QSize(edge, edge), device_pixel_ratio));
    painter.setPen(Qt::white);
    QFont title = painter.font();
    title.setPointSizeF(20);
    title.setBold(true);
    painter.setFont(title);
    const QRect text_area(edge + 24, 16, width - edge - 32, height - 32);
    painter.drawText(text_area, Qt::AlignLeft | Qt::AlignVCenter, "Velutone");
    QFont line = painter.font();
    line.setPointSizeF(8.5);
    line.setBold(false);
    painter.setFont(line);
    painter.setPen(QColor(0xff, 0xe2, 0x7a));
    painter.drawText(text_area, Qt::AlignLeft | Qt::AlignBottom, "numbers into music");
    return picture;
}
