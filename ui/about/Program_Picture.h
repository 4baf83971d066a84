#pragma once
// The program's own picture (the icon of its desktop entry), for its windows and the splash.
#include <QIcon>
#include <QPixmap>

QIcon program_icon();
// The splash window's picture, edge pixels wide at the given device pixel ratio.
QPixmap splash_picture(int width, int height, qreal device_pixel_ratio);
