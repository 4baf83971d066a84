#pragma once
// The main window: the generator palette and transport at the top, the vector list on the left, the
// 16 channels on the right with the aspect buttons and the piece's settings under them. It only shows
// the workspace and hands the user's actions to it; files, generation and playing live there.
#include "Aspect_Button.h"
#include "Workspace.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QComboBox;
class QDrag;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QSlider;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TVector_Choice;
class TVector_View;

class TMain : public QMainWindow, public TWorkspace_View, public TAspect_Button_Owner {
    Q_OBJECT
public:
    // Runs the workspace's start-up; a non-empty project is loaded now and played when the window
    // is first activated.
    TMain(TGlobal& settings, TVector_Container& vectors, const std::string& project = {},
          QWidget* parent = nullptr);
    ~TMain() override;

    TWorkspace& workspace() { return *workspace_; }
    TVector_View& vector_view() { return *vector_view_; }
    TVector_Choice& vector_choice() { return *vector_choice_; }
    TAspect_Button& aspect_button(int aspect) { return *aspect_buttons_[static_cast<size_t>(aspect)]; }
    QTreeWidget& channel_list() { return *channels_; }
    // A menu item or button by its component name ("Delete2", "Play_Play_Button", ...).
    QAction* action(const char* name) const;
    QToolButton* tool_button(const char* name) const;

    // Posted notifications arrive here on the UI thread.
    void handle_posted(const TPosted_Message& message);

    void update_channel_row(int channel);
    void update_edit_menu();
    void update_recent_files();
    // The aspect button's pop-up: "<none>" and every vector, the bound one checked.
    QMenu* make_aspect_menu(int aspect);
    void assign_to(int aspect);

    // How a drag is carried out; tests replace it to drop on a button of their choice.
    std::function<void(QDrag*)> run_drag;
    // A click on an aspect button (the aspect editor) and a double-click on a channel row (the channel
    // editor) belong to windows of their own.
    std::function<void(int aspect)> aspect_editor;
    std::function<void(int channel)> channel_editor;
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
    void aspect_drop(int aspect) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build_menus();
    void build_top_panel(QWidget* parent);
    QWidget* build_button_panel(QWidget* parent);
    void build_channel_list(QWidget* parent);
    QAction* add_item(QMenu* menu, const char* name, const char* caption, const char* shortcut,
                      std::function<void()> command);
    QToolButton* add_tool_button(const char* name, const char* picture, const char* hint);
    void channel_row_clicked(QTreeWidgetItem* item);
    void channel_check_changed(QTreeWidgetItem* item);
    void open_recent_file(int index);
    void restore_placement();
    void store_placement();
    void activated();
    void refresh_aspect_buttons();
    QIcon vector_icon(TVector& vector) const;

    std::unique_ptr<TWorkspace> workspace_;
    TGlobal& settings_;
    TVector_View* vector_view_ = nullptr;
    TVector_Choice* vector_choice_ = nullptr;
    std::array<TAspect_Button*, 4> aspect_buttons_{};
    std::array<QIcon, 4> aspect_images_;
    QTreeWidget* channels_ = nullptr;
    QSplitter* splitter_vertical_ = nullptr;
    QSplitter* splitter_horizontal_ = nullptr;
    QWidget* panel_buttons_ = nullptr;
    QComboBox* soundcards_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QSlider* tracking_ = nullptr;
    QLabel* tempo_label_ = nullptr;
    QSlider* tempo_bar_ = nullptr;
    QLineEdit* beats_ = nullptr;
    QComboBox* denominator_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QComboBox* tone_scales_ = nullptr;
    QComboBox* tonica_ = nullptr;
    QMenu* edit_menu_ = nullptr;
    std::array<QAction*, 4> recent_items_{};
    QAction* recent_separator_ = nullptr;
    bool updating_ = false;
    bool play_on_activate_ = false;
    bool drag_running_ = false;
    int busy_depth_ = 0;
    // Loop, Sync and Global hints last put on the buttons.
    std::array<std::string, 3> applied_hints_{TTransport_State{}.loop_hint, TTransport_State{}.sync_hint,
                                              TTransport_State{}.global_hint};
};
