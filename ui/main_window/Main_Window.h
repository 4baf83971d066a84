#pragma once
// The main window: the generator palette and transport at the top, the vector list on the left, the
// 16 channels on the right with the aspect buttons and the piece's settings under them. It only shows
// the workspace and hands the user's actions to it; files, generation and playing live there. Other
// windows are reached through the shell's window requests.
#include "Aspect_Button.h"
#include "Window_Requests.h"
#include "Workspace.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QDrag;
class QMenu;
class QSplitter;
class QToolButton;
class TChannel_List;
class TMain_Menu;
class TPiece_Settings_Panel;
class TTransport_Bar;
class TVector_Choice;
class TVector_View;

class TMain : public QMainWindow, public TWorkspace_View, public TAspect_Button_Owner {
    Q_OBJECT
public:
    TMain(TGlobal& settings, TVector_Container& vectors, QWidget* parent = nullptr);
    ~TMain() override;

    // Runs the workspace's start-up; a non-empty project is loaded now and, when play is set, played
    // when the window is first activated.
    void start(const std::string& project = {}, bool play = true);
    // The windows behind menu items and buttons; without them those commands are disabled.
    void set_requests(TWindow_Requests* requests);
    bool offers(TWindow window) const { return requests_ && requests_->offers(window); }
    void request(TWindow window, int argument = 0);

    TWorkspace& workspace() { return *workspace_; }
    TGlobal& settings() { return settings_; }
    TVector_View& vector_view() { return *vector_view_; }
    TVector_Choice& vector_choice() { return *vector_choice_; }
    TMain_Menu& menu() { return *menu_; }
    TAspect_Button& aspect_button(int aspect);
    TChannel_List& channel_list() { return *channels_; }
    // A menu item or button by its component name ("Delete2", "Play_Play_Button", ...), for tests.
    QAction* action(const char* name) const;
    QToolButton* tool_button(const char* name) const;

    // Posted notifications arrive here on the UI thread.
    void handle_posted(const TPosted_Message& message);

    void update_channel_row(int channel);
    void update_edit_menu();
    void update_recent_files();
    void open_recent_file(int index);
    // The aspect button's pop-up: "<none>" and every vector, the bound one checked.
    QMenu* make_aspect_menu(int aspect);
    void assign_to(int aspect);
    void new_piece();
    // The system asked the program to end (logout, SIGTERM): the music stops as Stop stops it, with
    // all notes off, and the window closes without the save question.
    void quit_without_asking();

    // How a drag is carried out; tests replace it to drop on a button of their choice.
    std::function<void(QDrag*)> run_drag;
    bool play_on_activate() const { return play_on_activate_; }

    // TWorkspace_View
    void caption_changed() override;
    void controls_changed() override;
    void channel_row_changed(int channel) override { update_channel_row(channel); }
    void vectors_changed() override;
    void transport_changed() override;
    void recent_files_changed() override { update_recent_files(); }
    void busy(bool on) override;

    // TAspect_Button_Owner
    void aspect_pressed(int aspect, bool ctrl) override;
    void aspect_menu(int aspect, const QPoint& global_position) override;
    void aspect_drag(TAspect_Button& button, int aspect, bool ctrl) override;
    void aspect_click(int aspect) override;
    bool aspect_drag_over(int aspect, const QMimeData* data) override;
    void aspect_drop(int aspect, const QMimeData* data) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* build_top_panel(QWidget* parent);
    void restore_placement();
    void store_placement();
    void activated();
    void refresh_aspect_buttons();

    std::unique_ptr<TWorkspace> workspace_;
    TGlobal& settings_;
    TWindow_Requests* requests_ = nullptr;
    TVector_View* vector_view_ = nullptr;
    TVector_Choice* vector_choice_ = nullptr;
    TTransport_Bar* transport_bar_ = nullptr;
    TChannel_List* channels_ = nullptr;
    TPiece_Settings_Panel* settings_panel_ = nullptr;
    TMain_Menu* menu_ = nullptr;
    QSplitter* splitter_vertical_ = nullptr;
    QSplitter* splitter_horizontal_ = nullptr;
    bool play_on_activate_ = false;
    bool closing_without_question_ = false;
    int busy_depth_ = 0;
};
