#include "Splash.h"

#include "Program_Picture.h"
#include "synth/Synth_File_Player.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TSplash_Screen::TSplash_Screen(const std::string& music_file, const std::string& soundfont, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      music_file_(music_file), soundfont_(soundfont) {
    setObjectName("Splash_Screen");
    setToolTip("Welcome to a Velutone");
    setFixedSize(265, 128);
    auto* picture = new QLabel(this);
    picture->setPixmap(splash_picture(265, 128, devicePixelRatioF()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    timer_.setSingleShot(true);
    timer_.setInterval(longest_ms);
    connect(&timer_, &QTimer::timeout, this, [this] { close_splash(); });
    // The music's end closes the window; the timer also closes it when the music cannot play or
    // takes longer than a splash should.
    timer_.start();
}

bool TSplash_Screen::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The music starts once the window is on screen: loading the SoundFont keeps every core busy for a
    // moment, and the window is what the user is waiting for.
    if (event->type() == QEvent::Paint && !music_file_.empty() && !music_queued_) {
        music_queued_ = true;
        QMetaObject::invokeMethod(
            this, [this] { start_music(); }, Qt::QueuedConnection);
    }
    return handled;
}

void TSplash_Screen::start_music() {
    // Closed before it was drawn: no music any more.
    if (!timer_.isActive()) return;
    player_ = std::make_unique<TSynth_File_Player>(music_file_, soundfont_);
    poll_.setInterval(50);
    connect(&poll_, &QTimer::timeout, this, [this] { poll_music(); });
    poll_.start();
}

TSplash_Screen::~TSplash_Screen() = default;

void TSplash_Screen::poll_music() {
    if (!player_ || !player_->finished()) return;
    poll_.stop();
    // Music that could not play leaves the window to its timer.
    if (!player_->failed()) close_splash();
}

void TSplash_Screen::close_splash() {
    hide();
    timer_.stop();
    poll_.stop();
    player_.reset();
}
