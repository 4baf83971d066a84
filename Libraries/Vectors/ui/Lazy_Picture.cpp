#include "Lazy_Picture.h"

#include <QIconEngine>
#include <cmath>

namespace {

class TDeferred_Engine : public QIconEngine {
public:
    explicit TDeferred_Engine(std::shared_ptr<TLazy_Picture> picture) : picture_(std::move(picture)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // A ratio of 1 makes QIcon hand the request to its engine unchanged.
        return icon().pixmap(size, 1.0, mode, state);
    }

    // Asked in device pixels; QIcon takes the logical size and the ratio and multiplies them again.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        if (!(scale > 1.0)) return pixmap(size, mode, state);
        const QSize logical(static_cast<int>(std::lround(size.width() / scale)),
                            static_cast<int>(std::lround(size.height() / scale)));
        return icon().pixmap(logical, scale, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }

    // Not null before it is drawn: that is the point of the stand-in.
    bool isNull() override { return picture_->drawn() && picture_->drawn_icon().isNull(); }

    QString key() const override { return QStringLiteral("TLazy_Picture"); }
    QIconEngine* clone() const override { return new TDeferred_Engine(picture_); }

private:
    const QIcon& icon() { return picture_->drawn_icon(); }

    std::shared_ptr<TLazy_Picture> picture_;
};

} // namespace

const QIcon& TLazy_Picture::drawn_icon() {
    if (!drawn_) drawn_ = QIcon(draw_());
    return *drawn_;
}

QIcon TLazy_Picture::deferred_icon(std::shared_ptr<TLazy_Picture> picture) {
    return QIcon(new TDeferred_Engine(std::move(picture)));
}
