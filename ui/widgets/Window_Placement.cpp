/*
 * Tests the title strip of a stored rectangle against each screen area, and keeps the rectangle at
 * the first area that shows enough.
 */
#include "Window_Placement.h"

#include <algorithm>

QRect visible_geometry(const QRect& stored, const QList<QRect>& screen_areas) {
    if (screen_areas.isEmpty()) return stored;
    // The title bar is the top strip: that is what has to be reachable.
    const QRect title(stored.left(), stored.top(), stored.width(), std::min(stored.height(), visible_margin));
    for (const QRect& area : screen_areas) {
        const QRect shown = area.intersected(title);
        // A window 30 wide needs its whole width on one area, as min(48, 30) is 30; parts on two
        // areas are not added up.
        if (shown.width() >= std::min(visible_margin, stored.width()) && shown.height() > 0) return stored;
    }
    const QRect& primary = screen_areas.first();
    QRect placed(0, 0, std::min(stored.width(), primary.width()),
                 std::min(stored.height(), primary.height()));
    placed.moveCenter(primary.center());
    return placed;
}
