#pragma once
// The main window's menu bar: every item with its component name, key and command, and the rules that
// enable items from what the window shows. Items of other windows go through the window requests and
// are disabled while the shell does not offer their window.
#include "Window_Requests.h"

#include <QObject>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class TMain;
struct TTransport_State;

class TMain_Menu : public QObject {
public:
    explicit TMain_Menu(TMain& window);

    // Edit items from the selection, its kind and the clipboard.
    void update_edit();
    void update_transport(const TTransport_State& transport);
    void update_recent(const std::array<std::string, 4>& files);
    // Items that open other windows, from what the shell offers.
    void update_windows();
    // A window reported that it was closed: its View toggle goes up.
    void window_hidden(TWindow window);
    // A window was shown by another command (Edit > Plot): its View item shows it.
    void window_shown(TWindow window);

private:
    QAction* add_item(QMenu* menu, const char* name, const char* caption, const char* shortcut,
                      std::function<void()> command);
    // An item that opens another window; a checkable one shows and hides it.
    QAction* add_window_item(QMenu* menu, const char* name, const char* caption, const char* shortcut,
                             TWindow window, bool checkable = false);
    void build_file();
    void build_edit();
    void build_view();
    void build_play();
    void build_help();

    TMain& window_;
    std::vector<std::pair<TWindow, QAction*>> window_items_;
    struct {
        QAction *recent_separator, *transform, *convert, *x, *y, *z, *rename, *remove, *assign, *edit, *plot,
            *color, *paste, *text, *bitmap, *global, *icons, *list;
        QAction *play, *rewind, *pause, *step, *stop, *loop, *sync, *emergency;
        std::array<QAction*, 4> recent;
    } items_{};
};
