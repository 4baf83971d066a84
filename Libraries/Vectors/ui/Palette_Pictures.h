#pragma once
// Pictures drawn in code for the palette buttons that do not show a sample of their kind, and for the
// buttons of the main window. Drawn at the device pixel ratio, so they stay sharp on dense screens.
#include <QPixmap>
#include <string>

// A picture by its name ("BM_PI", "Open", ...); an empty pixmap for an unknown name.
QPixmap named_picture(const std::string& name, int edge, qreal device_pixel_ratio);
