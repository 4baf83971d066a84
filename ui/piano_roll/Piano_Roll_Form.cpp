/*
 * Draws the event list into an off-screen image and keeps it between paints, so that moving the
 * song-position line costs only a copy of that image. Anything that outdates the image sets
 * stale_, and the next paint then calls render, which redraws the bands, labels and bars. The same
 * rendering fills bars_ and last_time_, which the pointer hints and the position line use to stay
 * in step with what is on screen. A change to the event list is not noticed here, so repaint_roll
 * must be called after it.
 */
#include "Piano_Roll_Form.h"

#include "Colors.h"
#include "MIDI_Container.h"
#include "Note_Names.h"
#include "Note_Provenance.h"
#include "User_Interface.h"
#include "Window_Messages.h"

#include <QHelpEvent>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>
#include <QVBoxLayout>

const char* const piano_roll_caption = "Piano roll";

namespace {

QColor qt_colour(TColor c) {
    return QColor(color_red(c), color_green(c), color_blue(c));
}

QColor channel_colour(int channel) {
    return qt_colour(color_palette().basic_color(channel));
}

const QColor band_colours[2] = {QColor(0, 128, 128), QColor(192, 192, 192)}; // teal, silver

} // namespace

// The drawing surface below the legend. It holds no state of its own: painting and hint lookup go
// to the form, whose private members it reaches as a friend.
class TRoll_Area : public QWidget {
public:
    explicit TRoll_Area(TPiano_Roll_Form& form) : QWidget(&form), form_(form) {
        // Qt then skips erasing the background, which would only flicker, because the copied image
        // covers the whole area.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        form_.paint_area(painter, event->rect());
    }
    // Only marks the image; the paint event that follows a resize does the rendering.
    void resizeEvent(QResizeEvent*) override { form_.stale_ = true; }
    bool event(QEvent* e) override {
        if (e->type() != QEvent::ToolTip) return QWidget::event(e);
        auto* help = static_cast<QHelpEvent*>(e);
        const QString hint = form_.note_hint_at(help->pos().x(), help->pos().y());
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        return true;
    }

private:
    TPiano_Roll_Form& form_;
};

// Nothing is drawn or read from the events here: stale_ starts out true, so the first paint makes
// the first picture.
TPiano_Roll_Form::TPiano_Roll_Form(const TMIDI_Container& events, const TGeneration_Record* record,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window), events_(events), record_(record) {
    setObjectName("Piano_Roll_Form");
    setWindowTitle(piano_roll_caption);
    resize(640, 360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    legend_ = new QListWidget(this);
    legend_->setObjectName("Legenda");
    legend_->setToolTip("Legenda of used MIDI channels");
    legend_->setViewMode(QListView::ListMode);
    legend_->setFlow(QListView::LeftToRight);
    legend_->setWrapping(false);
    legend_->setIconSize(QSize(16, 16));
    legend_->setSelectionMode(QAbstractItemView::NoSelection);
    legend_->setFocusPolicy(Qt::NoFocus);
    legend_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    legend_->setSpacing(2);
    legend_->setFixedHeight(legend_->fontMetrics().height() + 12);
    layout->addWidget(legend_);
    area_ = new TRoll_Area(*this);
    area_->setObjectName("Roll_Area");
    area_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(area_, 1);
}

void TPiano_Roll_Form::set_legend_name(int channel, const std::string& name) {
    // Other numbers are ignored, so the array index stays in range. A new name appears in the
    // legend only once refresh_legend runs, through repaint_roll or set_roll_tonica.
    if (channel < 1 || channel > 16) return;
    names_[static_cast<size_t>(channel)] = name;
}

void TPiano_Roll_Form::set_roll_tonica(int pitch_class, const std::string& name) {
    // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1,
    // then 11, and 14 gives 2.
    tonica_ = ((pitch_class % 12) + 12) % 12;
    tonica_name_ = name;
    repaint_roll();
}

void TPiano_Roll_Form::repaint_roll() {
    stale_ = true;
    refresh_legend();
    area_->update();
}

void TPiano_Roll_Form::refresh_legend() {
    legend_->clear();
    for (int c = 1; c <= 16; ++c) {
        const std::string& name = names_[static_cast<size_t>(c)];
        if (name.empty()) continue;
        QPixmap square(16, 16);
        square.fill(channel_colour(c));
        // An item constructed with the list as its parent adds itself and belongs to it; clear()
        // above deletes the earlier ones.
        new QListWidgetItem(QIcon(square), QString::fromStdString(name), legend_);
    }
}

void TPiano_Roll_Form::render() {
    // While this is set, show_position returns at once and leaves line_x_ alone.
    painting_ = true;
    // At least one pixel each way, since a painter cannot open on an empty image.
    const int w = std::max(1, area_->width()), h = std::max(1, area_->height());
    // Drawn at the screen's own resolution so that labels stay sharp on a scaled desktop.
    const qreal ratio = area_->devicePixelRatioF();
    picture_ = QImage(qRound(w * ratio), qRound(h * ratio), QImage::Format_RGB32);
    picture_.setDevicePixelRatio(ratio);
    picture_.fill(Qt::white);
    last_time_ = events_.last_time();
    // 0 stands for no line; the next position report sets it again.
    line_x_ = 0;
    QPainter painter(&picture_);
    for (const TOctave_Band& band : octave_bands(tonica_, tonica_name_, h)) {
        const QColor colour = band_colours[band.band % 2];
        // y1 is the lower edge and so the larger number. QRect includes both corners, so
        // neighbouring bands share a row and the higher band, painted later, takes it.
        painter.fillRect(QRect(QPoint(0, band.y2), QPoint(w, band.y1)), colour);
        painter.setPen(Qt::black);
        painter.drawText(0, band.y1 - 1 - painter.fontMetrics().descent(),
                         QString::fromStdString(band.label));
    }
    painter.fillRect(roll_margin - 2, 0, 1, h, Qt::black);
    bars_ = note_bars(events_, w, h);
    QPen pen;
    pen.setWidth(roll_pen_width(h));
    // Other caps would lengthen a thick bar by half the pen width at each end. A flat-capped line
    // of no length has no area, so such bars are drawn as points below.
    pen.setCapStyle(Qt::FlatCap);
    for (const TNote_Bar& bar : bars_) {
        pen.setColor(channel_colour(bar.channel));
        painter.setPen(pen);
        if (bar.x1 == bar.x0)
            painter.drawPoint(bar.x0, bar.y);
        else
            painter.drawLine(bar.x0, bar.y, bar.x1, bar.y);
    }
    stale_ = false;
    painting_ = false;
}

void TPiano_Roll_Form::paint_area(QPainter& painter, const QRect& exposed) {
    // The size is compared in logical pixels and rounded: 641 at a ratio of 1.25 is stored as 801
    // pixels, which come back as 640.8 and match 641 again.
    if (stale_ || picture_.deviceIndependentSize().toSize() != area_->size()) render();
    painter.setClipRect(exposed);
    painter.drawImage(QPoint(0, 0), picture_);
    if (line_x_ <= 0) return;
    // Inverted, so the line shows over bands and bars of every colour.
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    // Black is all zero bits, so this mode flips every colour bit beneath it.
    painter.fillRect(line_x_, 0, 1, area_->height(), Qt::black);
}

void TPiano_Roll_Form::show_position(std::int32_t t) {
    if (!isVisible() || painting_) return;
    // last_time_ is -1 until the first rendering, and the list is asked instead. Afterwards the
    // line keeps to the time axis the bars were drawn with.
    const int x = roll_position_x(t, area_->width(), last_time_ < 0 ? events_.last_time() : last_time_);
    if (x == line_x_) return;
    const int old = line_x_;
    line_x_ = x;
    // Two strips one pixel wide are enough: the old one gets the plain picture back, the new one
    // gets the line.
    if (old > 0) area_->update(old, 0, 1, area_->height());
    area_->update(x, 0, 1, area_->height());
}

QString TPiano_Roll_Form::note_hint_at(int x, int y) const {
    const int k = bar_at(bars_, x, y, roll_pen_width(area_->height()));
    if (k < 0) return {};
    const TNote_Bar& bar = bars_[static_cast<size_t>(k)];
    // The position dates from the last rendering, so the list may have no event there any more;
    // the hint is then empty.
    const TMIDI_Event* event = events_.event_at(bar.event);
    if (!event) return {};
    // Without a record, or with no entry for this event, the plain channel, note and velocity text
    // below is used.
    if (const std::optional<TNote_Provenance> p = record_ ? record_->find(event) : std::nullopt)
        return QString::fromStdString(provenance_hint(*p));
    return QString("Channel %1: %2, velocity %3")
        .arg(event->channel())
        .arg(QString::fromStdString(MIDI_to_note(event->data1())))
        .arg(event->data2());
}

void TPiano_Roll_Form::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Spontaneous hides come from the window system, such as minimising; only a hide made by the
    // program or by closing the window is reported.
    if (!event->spontaneous()) post_message(msg_piano_roll_hidden);
}
