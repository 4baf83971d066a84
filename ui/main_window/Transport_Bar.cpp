/*
 * Builds two rows of six buttons and carries commands out and state back in. A click runs a
 * workspace command, or for the wizard a request to the window. update() then turns a
 * TTransport_State into enabled, pressed and hint settings. Clicks on the checkable buttons call
 * update() themselves, so the workspace's answer replaces the look Qt gave the button. The buttons
 * must all exist before they are laid out and connected, since both steps read the pointers in
 * buttons_.
 */
#include "Transport_Bar.h"

#include "Main_Window.h"
#include "Palette_Pictures.h"

#include <QApplication>
#include <QGridLayout>
#include <QToolButton>

TTransport_Bar::TTransport_Bar(TMain& window, QWidget* parent) : QWidget(parent), window_(window) {
    setObjectName("Panel_Button");
    const TTransport_State initial;
    // Counts the default state's hints as already applied. Were these strings left empty, any
    // non-empty default hint would replace the tooltips below on the first update().
    applied_hints_ = {initial.loop_hint, initial.sync_hint, initial.global_hint};
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    auto& b = buttons_;
    b.open = add_button("Open_Button", "Open", "Open file (Ctrl-O)", false);
    b.save = add_button("Save_Button", "Save", "Save file (Ctrl-S)", false);
    b.loop = add_button("Loop_Button", "Loop", "Loop when end of music is reached (F4)", true);
    b.sync = add_button("Sync_Button", "Sync", "Synchronize messages to other sequencer (F5)", true);
    b.global = add_button("Global_Button", "Global", "Switch Global on (F6)", true);
    b.notes_off =
        add_button("Notes_Off_Button", "Emergency", "Emergency: turn all notes off (Ctrl+F12)", false);
    b.wizard = add_button("Button_Wizard", "Wizard", "Play wizard", false);
    b.rewind = add_button("Play_Rewind_Button", "Rewind", "Rewind (Shift+F3)", true);
    b.play = add_button("Play_Play_Button", "Play", "Play music (Shift+F4)", true);
    b.pause = add_button("Play_Pause_Button", "Pause", "Pause (Shift+F5)", true);
    b.step = add_button("Play_Step_Button", "Step", "Step forward (Shift+F6)", true);
    b.stop = add_button("Play_Stop_Button", "Stop", "Stop (Shift+F7)", true);
    const std::array<QToolButton*, 6> top{b.open, b.save, b.loop, b.sync, b.global, b.notes_off};
    const std::array<QToolButton*, 6> bottom{b.wizard, b.rewind, b.play, b.pause, b.step, b.stop};
    // Equal indices share a column: Open stands above Wizard at 0, Emergency above Stop at 5.
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(top[static_cast<size_t>(i)], 0, i);
        grid->addWidget(bottom[static_cast<size_t>(i)], 1, i);
    }
    // icon() returns a copy, so the extended icon has to be set again. The On pixmap shows while
    // Sync is checked; the other toggles have one picture for both states.
    QIcon sync = b.sync->icon();
    sync.addPixmap(named_picture("Sync On", 20, qApp->devicePixelRatio()), QIcon::Normal, QIcon::On);
    b.sync->setIcon(sync);
    // Must follow the grid filling, because the size hint comes from the buttons in the layout.
    setFixedWidth(sizeHint().width());
    connect_commands();
}

QToolButton* TTransport_Bar::add_button(const char* name, const char* picture, const char* hint,
                                        bool toggle) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolTip(hint);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(28, 28);
    button->setIconSize(QSize(20, 20));
    // A checkable button flips itself before clicked is emitted, so its look can differ from the
    // workspace until update() runs.
    button->setCheckable(toggle);
    button->setIcon(QIcon(named_picture(picture, 20, qApp->devicePixelRatio())));
    return button;
}

void TTransport_Bar::connect_commands() {
    // The lambdas keep this reference, so the workspace must live as long as the buttons can be
    // clicked. Qt runs slots in the order they were connected: the command goes first, the refresh
    // connected at the end then reads the new state.
    TWorkspace& ws = window_.workspace();
    auto& b = buttons_;
    connect(b.open, &QToolButton::clicked, this, [&ws] { ws.open(); });
    connect(b.save, &QToolButton::clicked, this, [&ws] { ws.save(); });
    connect(b.loop, &QToolButton::clicked, this, [&ws] { ws.toggle_loop(); });
    connect(b.sync, &QToolButton::clicked, this, [&ws] { ws.toggle_sync(); });
    connect(b.global, &QToolButton::clicked, this, [&ws] { ws.toggle_global(); });
    connect(b.notes_off, &QToolButton::clicked, this, [&ws] { ws.emergency(); });
    connect(b.wizard, &QToolButton::clicked, this, [this] { window_.request(TWindow::wizard); });
    connect(b.rewind, &QToolButton::clicked, this, [&ws] { ws.rewind(); });
    connect(b.play, &QToolButton::clicked, this, [&ws] { ws.play(); });
    connect(b.pause, &QToolButton::clicked, this, [&ws] { ws.pause(); });
    connect(b.step, &QToolButton::clicked, this, [&ws] { ws.step(); });
    connect(b.stop, &QToolButton::clicked, this, [&ws] { ws.stop(); });
    // Whatever a click did to a toggle, the workspace's state decides how it looks.
    for (QToolButton* button : {b.loop, b.sync, b.global, b.rewind, b.play, b.pause, b.step, b.stop})
        connect(button, &QToolButton::clicked, this, [this] { update(window_.workspace().transport()); });
}

// setChecked() does not emit clicked, so showing a state here never carries out a command or calls
// update() again.
void TTransport_Bar::update(const TTransport_State& t) {
    auto& b = buttons_;
    for (QToolButton* button : {b.play, b.sync, b.loop, b.notes_off})
        button->setEnabled(t.play_possible);
    for (QToolButton* button : {b.stop, b.pause, b.rewind, b.step})
        button->setEnabled(t.controls_enabled);
    b.wizard->setEnabled(window_.offers(TWindow::wizard));
    b.play->setChecked(t.play_down);
    b.pause->setChecked(t.pause_down);
    b.stop->setChecked(t.stop_down);
    // Rewind and Step are momentary: the click checks them, and this releases them whatever the
    // state says.
    b.rewind->setChecked(false);
    b.step->setChecked(false);
    b.loop->setChecked(t.loop_down);
    b.sync->setChecked(t.sync_down);
    b.global->setChecked(t.global_down);
    auto set_hint = [](QToolButton* button, const std::string& hint, std::string& applied) {
        if (hint == applied) return;
        button->setToolTip(QString::fromStdString(hint));
        applied = hint;
    };
    set_hint(b.loop, t.loop_hint, applied_hints_[0]);
    set_hint(b.sync, t.sync_hint, applied_hints_[1]);
    set_hint(b.global, t.global_hint, applied_hints_[2]);
}
