#pragma once
// A picture that is drawn the first time it is needed. Its stand-in icon is not null from the start, so
// a button carrying it counts as having a picture, yet nothing is drawn until someone paints it or asks
// for a pixmap. Pictures that take long to draw (samples of whole generators) cost nothing while the
// page that shows them stays hidden. UI thread only.
#include <QIcon>
#include <QPixmap>
#include <functional>
#include <memory>
#include <optional>

class TLazy_Picture {
public:
    using TDraw = std::function<QPixmap()>;
    explicit TLazy_Picture(TDraw draw) : draw_(std::move(draw)) {}

    // The icon of the drawn picture, the same as QIcon(picture); drawn on the first call.
    const QIcon& drawn_icon();
    bool drawn() const { return drawn_.has_value(); }

    // A stand-in for drawn_icon() that draws the picture when it is first painted or asked for a pixmap
    // and then answers as the drawn icon does (sizes, disabled and active modes, dense screens).
    static QIcon deferred_icon(std::shared_ptr<TLazy_Picture> picture);

private:
    TDraw draw_;
    std::optional<QIcon> drawn_;
};
