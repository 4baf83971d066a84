#pragma once
// Where a window goes when a stored placement is restored: where it was, unless no monitor shows enough
// of it any more (a monitor unplugged, a smaller desktop); then centred on the first monitor, shrunk to
// fit it.
#include <QList>
#include <QRect>

// How much of a window must stay on a monitor for the user to grab its title bar.
constexpr int visible_margin = 48;

// screen_areas: the available areas of the monitors, the first one the primary. With none the stored
// geometry is kept.
QRect visible_geometry(const QRect& stored, const QList<QRect>& screen_areas);
