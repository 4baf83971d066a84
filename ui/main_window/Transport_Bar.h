#pragma once
// The speed buttons left of the generator palette: files, Loop, Sync, Global and Emergency above, the
// wizard and the transport below. Each carries out the same command as its menu item.
#include <QWidget>
#include <array>
#include <string>

class QToolButton;
class TMain;
struct TTransport_State;

class TTransport_Bar : public QWidget {
public:
    TTransport_Bar(TMain& window, QWidget* parent);

    // The buttons as the workspace's transport says, and the wizard when the shell offers it.
    void update(const TTransport_State& transport);

private:
    QToolButton* add_button(const char* name, const char* picture, const char* hint, bool toggle);
    void connect_commands();

    TMain& window_;
    struct {
        QToolButton *open, *save, *loop, *sync, *global, *notes_off;
        QToolButton *wizard, *rewind, *play, *pause, *step, *stop;
    } buttons_{};
    // Loop, Sync and Global hints last put on the buttons: they keep their hints with the key until the
    // first toggle changes them.
    std::array<std::string, 3> applied_hints_;
};
