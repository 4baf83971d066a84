/*
 * Builds the main window around a workspace and carries traffic both ways between them. User
 * actions end in workspace calls such as bind_vector(), and the workspace reports back through the
 * view callbacks, which redraw the matching widgets. The constructor assembles and connects the
 * widgets; start() must follow to attach the view, start the workspace, load a project and restore
 * the placement. Several refresh methods test a widget pointer first, because the destructor sets
 * those pointers to null. Closing runs through closeEvent().
 */
#include "Main_Window.h"

#include "Channel_List.h"
#include "Main_Menu.h"
#include "Palette_Pictures.h"
#include "Piece_Settings_Panel.h"
#include "Transport_Bar.h"
#include "Vector_Choice.h"
#include "Vector_View.h"
#include "Window_Messages.h"
#include "Window_Placement.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr std::int16_t starting_vector_panel_width = 185;

// Qt takes a single & in a menu caption as the mark of a shortcut letter, so each one is doubled:
// "Bass & Drum" becomes "Bass && Drum" and is shown with one &.
QString literal_caption(const std::string& s) {
    return QString::fromStdString(s).replace("&", "&&");
}

} // namespace

// The workspace is created in the initializer list because widgets built below may ask this window
// for workspace() at once, as the settings panel does.
TMain::TMain(TGlobal& settings, TVector_Container& vectors, QWidget* parent)
    : QMainWindow(parent), workspace_(std::make_unique<TWorkspace>(settings, vectors)), settings_(settings) {
    setObjectName("Main");
    setWindowTitle(application_title);
    setWindowIcon(QIcon(named_picture("Notes", 32, 2.0)));
    run_drag = [](QDrag* drag) { drag->exec(Qt::CopyAction | Qt::MoveAction); };

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    vector_view_ = new TVector_View(workspace_->vector_list(), central);
    column->addWidget(build_top_panel(central));

    splitter_vertical_ = new QSplitter(Qt::Horizontal, central);
    splitter_vertical_->setObjectName("Splitter_Vertical");
    splitter_vertical_->setHandleWidth(3);
    splitter_vertical_->setChildrenCollapsible(false);
    vector_view_->setParent(splitter_vertical_);
    vector_view_->setMinimumWidth(90);
    splitter_vertical_->addWidget(vector_view_);
    splitter_horizontal_ = new QSplitter(Qt::Vertical, splitter_vertical_);
    splitter_horizontal_->setObjectName("Splitter_Horizontal");
    splitter_horizontal_->setHandleWidth(3);
    splitter_horizontal_->setChildrenCollapsible(false);
    channels_ = new TChannel_List(*this, splitter_horizontal_);
    splitter_horizontal_->addWidget(channels_);
    settings_panel_ = new TPiece_Settings_Panel(*this, splitter_horizontal_);
    splitter_horizontal_->addWidget(settings_panel_);
    splitter_horizontal_->setStretchFactor(0, 1);
    splitter_horizontal_->setStretchFactor(1, 0);
    splitter_vertical_->addWidget(splitter_horizontal_);
    splitter_vertical_->setStretchFactor(0, 0);
    splitter_vertical_->setStretchFactor(1, 1);
    splitter_vertical_->setSizes({starting_vector_panel_width, 560});
    column->addWidget(splitter_vertical_, 1);
    setCentralWidget(central);
    menu_ = new TMain_Menu(*this);
    // The controls under the channel list keep their full height; the channel list takes what is left.
    settings_panel_->setMinimumHeight(settings_panel_->minimumSizeHint().height());
    splitter_horizontal_->setSizes({400, settings_panel_->sizeHint().height()});
    resize(800, 600);

    vector_choice_->set_vector_list(vector_view_);
    connect(vector_view_, &TVector_View::selection_changed_for_menus, this, [this] { update_edit_menu(); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { update_edit_menu(); });
}

// The view is attached before start_up(), so that changes reported during start-up and loading can
// reach the window. play_on_activate_ is set only when a project was named and loaded, so a failed
// load does not lead to playing; activated() uses it later. The refreshes run whether or not a
// project was loaded.
void TMain::start(const std::string& project, bool play) {
    workspace_->set_view(this);
    workspace_->start_up();
    if (!project.empty() && workspace_->load_project(project)) play_on_activate_ = play;
    restore_placement();
    update_recent_files();
    vector_choice_->set_examples_folder(settings_.program_dir() + "Examples");
    controls_changed();
    transport_changed();
    for (int c = 1; c <= 16; ++c)
        update_channel_row(c);
    update_edit_menu();
    QCoreApplication::processEvents();
}

// The view is detached first, so that stopping the workspace cannot call back into a window that
// is being taken apart.
TMain::~TMain() {
    workspace_->set_view(nullptr);
    workspace_->stop();
    // The widgets go before the workspace whose lists they show.
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
    // Takes the splitters, lists and panels with it. Left to the base class destructor, they would
    // be deleted after workspace_, since members are destroyed before base classes.
    delete centralWidget();
    vector_view_ = nullptr;
    channels_ = nullptr;
    settings_panel_ = nullptr;
    transport_bar_ = nullptr;
}

void TMain::set_requests(TWindow_Requests* requests) {
    requests_ = requests;
    menu_->update_windows();
    transport_changed();
}

void TMain::request(TWindow window, int argument) {
    if (offers(window)) requests_->open(window, argument);
}

TAspect_Button& TMain::aspect_button(int aspect) {
    return settings_panel_->aspect_button(aspect);
}

QAction* TMain::action(const char* name) const {
    return findChild<QAction*>(name);
}
QToolButton* TMain::tool_button(const char* name) const {
    return findChild<QToolButton*>(name);
}

QWidget* TMain::build_top_panel(QWidget* parent) {
    auto* master = new QWidget(parent);
    master->setObjectName("Panel_Master");
    auto* row = new QHBoxLayout(master);
    row->setContentsMargins(2, 2, 2, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, master);
    splitter->setObjectName("Splitter_Top");
    splitter->setHandleWidth(3);
    splitter->setChildrenCollapsible(false);
    transport_bar_ = new TTransport_Bar(*this, splitter);
    splitter->addWidget(transport_bar_);
    vector_choice_ = new TVector_Choice(splitter);
    splitter->addWidget(vector_choice_);
    splitter->setStretchFactor(1, 1);
    row->addWidget(splitter);
    master->setFixedHeight(
        std::max(transport_bar_->sizeHint().height(), vector_choice_->sizeHint().height()) + 4);
    return master;
}

// ---- what the workspace shows ------------------------------------------------------------------------

void TMain::caption_changed() {
    setWindowTitle(QString::fromStdString(workspace_->caption()));
}

void TMain::controls_changed() {
    if (settings_panel_) settings_panel_->update(workspace_->controls(), workspace_->tempo());
}

void TMain::transport_changed() {
    if (!settings_panel_) return;
    const TTransport_State& t = workspace_->transport();
    transport_bar_->update(t);
    menu_->update_transport(t);
    settings_panel_->update_position(t);
}

void TMain::vectors_changed() {
    if (!vector_view_) return;
    vector_view_->rebuild();
    refresh_aspect_buttons();
    update_edit_menu();
}

// Calls may nest, while Qt keeps override cursors on a stack, so the cursor is set once when the
// depth leaves 0 and restored once when it returns there. For on, on, off, off that is the first
// and the last call; an off without an on is ignored.
void TMain::busy(bool on) {
    if (on) {
        if (busy_depth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busy_depth_ > 0 && --busy_depth_ == 0) {
        QApplication::restoreOverrideCursor();
    }
}

void TMain::refresh_aspect_buttons() {
    if (settings_panel_) settings_panel_->update_aspects(workspace_->composition());
}

void TMain::update_channel_row(int channel) {
    if (!channels_) return;
    channels_->update_row(channel);
    refresh_aspect_buttons();
}

void TMain::update_edit_menu() {
    if (vector_view_) menu_->update_edit();
}

void TMain::update_recent_files() {
    menu_->update_recent(settings_.recent_files());
}

// The path is copied before the save question, so that a save which changes the recent list cannot
// switch the file being opened. If the question is cancelled, the method returns before stop().
// The index must lie within the recent list.
void TMain::open_recent_file(int index) {
    const std::string path = settings_.recent_files()[static_cast<size_t>(index)];
    if (!workspace_->query_save()) return;
    workspace_->stop();
    workspace_->load_project(path);
}

void TMain::new_piece() {
    workspace_->stop();
    workspace_->new_piece();
}

void TMain::assign_to(int aspect) {
    TVector* vector = vector_view_->selected_vector();
    if (!vector) return;
    workspace_->composition().set_current_aspect(aspect);
    workspace_->bind_vector(aspect, vector);
}

// ---- aspect buttons ------------------------------------------------------------------------------------

void TMain::aspect_pressed(int aspect, bool) {
    workspace_->composition().set_current_aspect(aspect);
    update_channel_row(workspace_->composition().current_channel());
}

// The window is the menu's parent, but the caller must dispose of the menu, or one would be left
// behind after each use; aspect_menu() does so with deleteLater().
QMenu* TMain::make_aspect_menu(int aspect) {
    auto* menu = new QMenu(this);
    TVector* bound = workspace_->composition().vector(aspect);
    QAction* none = menu->addAction("<none>");
    none->setCheckable(true);
    none->setChecked(bound == nullptr);
    connect(none, &QAction::triggered, this, [this, aspect] { workspace_->bind_vector(aspect, nullptr); });
    TVector_Container& vectors = workspace_->vectors();
    for (int i = 0; i < vectors.count(); ++i) {
        TVector* vector = vectors.find_vector_by_index(i);
        QAction* item = menu->addAction(literal_caption(vector->get_name()));
        item->setCheckable(true);
        item->setChecked(vector == bound);
        // By name: the menu may outlive a vector that is deleted while it is open.
        connect(item, &QAction::triggered, this, [this, aspect, name = vector->get_name()] {
            if (TVector* chosen = workspace_->vectors().find_vector_by_name(name))
                workspace_->bind_vector(aspect, chosen);
        });
    }
    return menu;
}

void TMain::aspect_menu(int aspect, const QPoint& global_position) {
    QMenu* menu = make_aspect_menu(aspect);
    menu->exec(global_position);
    menu->deleteLater();
}

// Starts a drag carrying the vector's name, which aspect_drop() looks up again. Dragging from
// aspect 0 to aspect 2 moves the binding to 2, or with Ctrl leaves it on both. Without Ctrl the
// source is already unbound while the drag runs, so a drag that ends outside a target leaves it
// empty.
void TMain::aspect_drag(TAspect_Button& button, int aspect, bool ctrl) {
    TVector* vector = workspace_->composition().vector(aspect);
    if (!vector) return;
    const std::string name = vector->get_name();
    // Without Ctrl the binding moves: it leaves this aspect before it lands on another.
    if (!ctrl) workspace_->bind_vector(aspect, nullptr);
    auto* drag = new QDrag(&button);
    drag->setMimeData(TVector_View::drag_data(name));
    drag->setPixmap(vector_icon(*vector, devicePixelRatioF()).pixmap(32, 32));
    run_drag(drag);
    drag->deleteLater();
    update_channel_row(workspace_->composition().current_channel());
}

void TMain::aspect_click(int aspect) {
    // Tested here although request() tests it too, so that the settings controls are not read when
    // no editor can open.
    if (!offers(TWindow::aspect_editor)) return;
    if (aspect == aspect_time) workspace_->read_settings_controls();
    request(TWindow::aspect_editor, aspect);
}

// Accepts a drag only when it carries the name of a vector the workspace has, and then also makes
// the aspect under the pointer the current one, before any drop.
bool TMain::aspect_drag_over(int aspect, const QMimeData* data) {
    auto name = TVector_View::dragged_name(data);
    if (!name || !workspace_->vectors().find_vector_by_name(*name)) return false;
    workspace_->composition().set_current_aspect(aspect);
    return true;
}

void TMain::aspect_drop(int aspect, const QMimeData* data) {
    auto name = TVector_View::dragged_name(data);
    if (!name) return;
    if (TVector* vector = workspace_->vectors().find_vector_by_name(*name))
        workspace_->bind_vector(aspect, vector);
}

// ---- notifications, activation, placement ----------------------------------------------------------

void TMain::handle_posted(const TPosted_Message& message) {
    // The windows that report being closed are the window's own business; the rest is the workspace's.
    switch (message.message) {
    case msg_event_list_hidden:
        menu_->window_hidden(TWindow::event_list);
        break;
    case msg_piano_roll_hidden:
        menu_->window_hidden(TWindow::piano_roll);
        break;
    case msg_plotter_closed:
        menu_->window_hidden(TWindow::plotter);
        break;
    default:
        workspace_->handle_message(message);
        break;
    }
}

void TMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // ActivationChange comes for both gaining and losing activation; isActiveWindow() lets only
    // the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) activated();
}

void TMain::activated() {
    vector_choice_->set_vector_list(vector_view_);
    if (!play_on_activate_) return;
    // Cleared before the call is queued, so a second activation cannot start the piece again.
    play_on_activate_ = false;
    // After the activation has been handled, so that the window is drawn while the piece generates.
    QMetaObject::invokeMethod(
        this, [this] { workspace_->play(); }, Qt::QueuedConnection);
}

void TMain::quit_without_asking() {
    // Set before close(), because close() runs closeEvent() before it returns.
    closing_without_question_ = true;
    close();
}

// The question comes before stop(), so cancelling the close does not stop the music. The placement
// is stored while the window still has its size and state.
void TMain::closeEvent(QCloseEvent* event) {
    if (!closing_without_question_ && !workspace_->query_save()) {
        event->ignore();
        return;
    }
    workspace_->stop();
    store_placement();
    event->accept();
}

// A stored width or height of 10 or less counts as nothing stored. The window is then centred: a
// free area of 1920 by 1040 from 0,0 has its centre at 959,519, so an 800 by 600 window goes to
// 559,219. Otherwise the stored rectangle first passes through visible_geometry() with the
// screens' free areas.
void TMain::restore_placement() {
    settings_.read_placement();
    TWindow_Placement& p = settings_.window_placement();
    if (p.height <= 10 || p.width <= 10) {
        // Nothing stored yet: keep the starting layout, remember it and centre the window.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect area = screen->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
        p.left = static_cast<std::int16_t>(x());
        p.top = static_cast<std::int16_t>(y());
        p.width = static_cast<std::int16_t>(width());
        p.height = static_cast<std::int16_t>(height());
        // The splitters are not laid out before the window is shown: store the sizes they start with.
        p.separator_v = starting_vector_panel_width;
        p.separator_h = static_cast<std::int16_t>(settings_panel_->sizeHint().height());
        settings_.write_placement();
        return;
    }
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen()) areas << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen()) areas << screen->availableGeometry();
    const QRect placed = visible_geometry(QRect(p.left, p.top, p.width, p.height), areas);
    move(placed.topLeft());
    resize(placed.size());
    if (p.separator_v > 0) {
        // The right side is given at least 100 pixels: width 800 with separator 185 gives 185 and
        // 615, while width 200 gives 185 and 100. QSplitter scales the two to the space it has.
        int total = std::max(p.width, static_cast<std::int16_t>(p.separator_v + 100));
        splitter_vertical_->setSizes({p.separator_v, total - p.separator_v});
    }
    if (p.separator_h > 0) {
        int total = std::max(p.height, static_cast<std::int16_t>(p.separator_h + 100));
        splitter_horizontal_->setSizes({total - p.separator_h, p.separator_h});
    }
    // Applied last, so that the size set above remains the one to return to from the minimized or
    // maximized state.
    if (p.state == 1) setWindowState(Qt::WindowMinimized);
    if (p.state == 2) setWindowState(Qt::WindowMaximized);
}

// While minimized or maximized the window does not have its normal geometry, so only the state is
// changed, and the last normal position, size and separators stay stored. The state codes 0, 1 and
// 2 must match those in restore_placement().
void TMain::store_placement() {
    TWindow_Placement& p = settings_.window_placement();
    if (isMinimized()) {
        p.state = 1;
    } else if (isMaximized()) {
        p.state = 2;
    } else {
        p.state = 0;
        p.left = static_cast<std::int16_t>(x());
        p.top = static_cast<std::int16_t>(y());
        p.width = static_cast<std::int16_t>(width());
        p.height = static_cast<std::int16_t>(height());
        p.separator_v = static_cast<std::int16_t>(splitter_vertical_->sizes().value(0));
        p.separator_h = static_cast<std::int16_t>(splitter_horizontal_->sizes().value(1));
    }
    settings_.write_placement();
    settings_.write_recent();
}
