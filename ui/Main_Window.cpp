/*
 * Builds the main window in code and ties its widgets to a TWorkspace. Menu items, speed buttons
 * and controls pass commands to the workspace; the window is registered as its view, and the
 * methods ending in _changed copy workspace state back into the widgets. While they copy,
 * updating_ is set so that signals caused by the copying are not taken for user input. Actions and
 * speed buttons are looked up by object name, so a name has to match wherever it is used. The
 * speed buttons must exist before the menus are built, and the view is detached before the widgets
 * are deleted.
 */
#include "Main_Window.h"

#include "Data_Vector.h"
#include "Palette_Pictures.h"
#include "Patch_Names.h"
#include "Qt_Canvas.h"
#include "Qt_User_Interface.h"
#include "Vector_Choice.h"
#include "Vector_Info.h"
#include "Vector_View.h"
#include "Window_Messages.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDrag>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QSlider>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The caption, button name and picture arrays share one index, the aspect number from 0 to 3 that
// also goes to bind_vector, so their entries have to be reordered together. Each caption must
// start with "&", because refresh_aspect_buttons takes the character at position 1 as the access
// key.
const std::array<const char*, 4> aspect_captions = {"&Notes", "&Duration", "&Speed", "&Time"};
const std::array<const char*, 4> aspect_button_names = {"MIDI_Notes_Button", "MIDI_Duration_Button",
                                                        "MIDI_Speed_Button", "MIDI_Time_Button"};
const std::array<const char*, 4> aspect_pictures = {"Notes", "Duration", "Speed", "Time"};
constexpr std::int16_t starting_vector_panel_width = 185;
const std::array<const char*, 4> recent_names = {"Menu_File_1", "Menu_File_2", "Menu_File_3", "Menu_File_4"};

QString text(const std::string& s) {
    return QString::fromStdString(s);
}
// Menu and button captions treat "&" as a mnemonic; a vector's name is shown as it is.
QString literal_caption(const std::string& s) {
    // A vector named "A&B" becomes "A&&B" and is drawn as "A&B". With a single "&" the sign would
    // vanish and B would become an access key.
    return text(s).replace("&", "&&");
}

// "%s (X)", "%s (Y)", "%s (Z)"
std::string music_from(const TMIDI_Channel& channel) {
    const TMIDI_Aspect& notes = channel.aspect(aspect_notes);
    if (!notes.vector()) return "None";
    static const char* const suffix[3] = {" (X)", " (Y)", " (Z)"};
    // A dimension outside 0 to 2 adds no suffix, which also keeps the array index in range.
    // Dimension 1 of a vector named "Wave" gives "Wave (Y)".
    int d = notes.dimension();
    return notes.vector()->get_name() + (d >= 0 && d <= 2 ? suffix[d] : "");
}

// Refills the box only when its texts differ from the wanted ones, so a routine refresh leaves an
// unchanged list alone. A selection outside the list becomes -1, which shows no entry: with two
// items, selection 1 picks the second and selection 2 picks none.
void set_combo_items(QComboBox& combo, const std::vector<std::string>& items, int selection) {
    QStringList wanted;
    for (const auto& item : items)
        wanted << text(item);
    QStringList present;
    for (int i = 0; i < combo.count(); ++i)
        present << combo.itemText(i);
    if (present != wanted) {
        combo.clear();
        combo.addItems(wanted);
    }
    combo.setCurrentIndex(selection >= 0 && selection < combo.count() ? selection : -1);
}

// QLineEdit::setText moves the cursor to the end and drops the undo history. The comparison avoids
// that when the field already shows the value, for instance when a refresh follows the user's own
// typing.
void set_text_if_changed(QLineEdit& edit, const std::string& value) {
    if (edit.text() != text(value)) edit.setText(text(value));
}

} // namespace

// The widgets and menus are complete before the workspace gets this window as its view. The update
// methods look up buttons and actions by name and use the result directly, so a call that came
// earlier would meet null pointers.
TMain::TMain(TGlobal& settings, TVector_Container& vectors, const std::string& project, QWidget* parent)
    : QMainWindow(parent), workspace_(std::make_unique<TWorkspace>(settings, vectors)), settings_(settings) {
    setObjectName("Main");
    setWindowTitle(application_title);
    setWindowIcon(QIcon(named_picture("Notes", 32, 2.0)));
    // aspect_drag relies on this call to return only when the drag has ended, as QDrag::exec does.
    // Any replacement has to keep to that.
    run_drag = [](QDrag* drag) { drag->exec(Qt::CopyAction | Qt::MoveAction); };

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    vector_view_ = new TVector_View(workspace_->vector_list(), central);
    build_top_panel(central);
    // build_top_panel returns nothing; the panel it made is fetched through its object name, which
    // must stay the same in both places.
    column->addWidget(central->findChild<QWidget*>("Panel_Master"));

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
    build_channel_list(splitter_horizontal_);
    splitter_horizontal_->addWidget(channels_);
    panel_buttons_ = build_button_panel(splitter_horizontal_);
    splitter_horizontal_->addWidget(panel_buttons_);
    splitter_horizontal_->setStretchFactor(0, 1);
    splitter_horizontal_->setStretchFactor(1, 0);
    splitter_vertical_->addWidget(splitter_horizontal_);
    splitter_vertical_->setStretchFactor(0, 0);
    splitter_vertical_->setStretchFactor(1, 1);
    splitter_vertical_->setSizes({starting_vector_panel_width, 560});
    column->addWidget(splitter_vertical_, 1);
    setCentralWidget(central);
    // This has to follow the building of the panels, since it finds the speed buttons by name and
    // connects them.
    build_menus();
    // The controls under the channel list keep their full height; the channel list takes what is left.
    panel_buttons_->setMinimumHeight(panel_buttons_->minimumSizeHint().height());
    splitter_horizontal_->setSizes({400, panel_buttons_->sizeHint().height()});
    resize(800, 600);

    vector_choice_->set_vector_list(vector_view_);
    // The Edit menu depends on the selection and on the clipboard, so a change to either
    // recomputes it. Refreshing only when the menu opens would not do: a disabled action ignores
    // its shortcut, and shortcuts are used with the menu closed.
    connect(vector_view_, &TVector_View::selection_changed_for_menus, this, [this] { update_edit_menu(); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { update_edit_menu(); });

    // Dialogs open over this window and posted notifications come here from now on.
    if (auto* qt = dynamic_cast<TQt_User_Interface*>(&user_interface())) {
        qt->set_window(this);
        qt->set_handler([this](const TPosted_Message& message) { handle_posted(message); });
    }
    workspace_->set_view(this);
    workspace_->start_up();
    // A project given at start is loaded here, but playing it waits for the window to become
    // active; activated takes the flag and clears it.
    if (!project.empty()) {
        workspace_->load_project(project);
        play_on_activate_ = true;
    }
    restore_placement();
    update_recent_files();
    vector_choice_->set_examples_folder(settings_.program_dir() + "Examples");
    controls_changed();
    transport_changed();
    // Replaces the starting texts from build_channel_list with the state of the composition and
    // the player.
    for (int c = 1; c <= 16; ++c)
        update_channel_row(c);
    update_edit_menu();
    QCoreApplication::processEvents();
}

// Cuts the ways into the window before its widgets go: first posted messages, then the workspace's
// view, and only then does playing stop. The pointers are cleared after the deletion because the
// update methods test them, as controls_changed does with beats_ and transport_changed with
// gauge_, and return early.
TMain::~TMain() {
    if (auto* qt = dynamic_cast<TQt_User_Interface*>(&user_interface())) {
        qt->set_handler({});
        qt->set_window(nullptr);
    }
    workspace_->set_view(nullptr);
    workspace_->stop();
    // The widgets go before the workspace whose lists they show.
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
    delete centralWidget();
    vector_view_ = nullptr;
    channels_ = nullptr;
    aspect_buttons_ = {};
    gauge_ = nullptr;
    beats_ = nullptr;
}

// An unknown name gives null, and callers such as transport_changed use the result without a test.
// Renaming an item therefore means changing each lookup of it too.
QAction* TMain::action(const char* name) const {
    return findChild<QAction*>(name);
}
QToolButton* TMain::tool_button(const char* name) const {
    return findChild<QToolButton*>(name);
}

// ---- building ----------------------------------------------------------------------------------------

QAction* TMain::add_item(QMenu* menu, const char* name, const char* caption, const char* shortcut,
                         std::function<void()> command) {
    // The window owns the action, as a menu does not take ownership of one added this way. A null
    // or empty shortcut registers no key, and an empty command leaves the item without a handler.
    auto* item = new QAction(caption, this);
    item->setObjectName(name);
    if (shortcut && *shortcut) item->setShortcut(QKeySequence(shortcut));
    if (command) connect(item, &QAction::triggered, this, [command] { command(); });
    menu->addAction(item);
    return item;
}

void TMain::build_menus() {
    TWorkspace& ws = *workspace_;
    // A key that two items carry belongs to the item of the earlier menu; the later one only shows it.
    auto shown_only = [](QAction* item, const char* shortcut) {
        // Text after a tab is drawn in the shortcut column without registering a key. If two
        // enabled items both registered Ctrl+E, Qt would find the key ambiguous and trigger
        // neither; this way Examples owns it and Edit merely displays it.
        item->setText(item->text() + "\t" + shortcut);
    };
    auto later = [](QAction* item) { item->setEnabled(false); };

    QMenu* file = menuBar()->addMenu("&File");
    add_item(file, "New1", "&New", "Ctrl+N", [this] {
        workspace_->stop();
        workspace_->new_piece();
    });
    add_item(file, "Open2", "&Open...", "Ctrl+O", [&ws] { ws.open(); });
    add_item(file, "Save2", "&Save", "Ctrl+S", [&ws] { ws.save(); });
    add_item(file, "SaveAs2", "Save &As...", "Ctrl+A", [&ws] { ws.save_as(); });
    file->addSeparator();
    add_item(file, "Loadvectors1", "&Load vectors...", "Ctrl+L", [&ws] { ws.load_vectors(); });
    file->addSeparator();
    add_item(file, "Menu_File_Examples", "&Examples...", "Ctrl+E", [&ws] { ws.open_example(); });
    add_item(file, "Menu_File_Other_Examples", "Examples from other users...", "", [this] {
        QDesktopServices::openUrl(QUrl(text(settings_.web_address() + "/links/contrib.shtml")));
    });
    file->addSeparator();
    add_item(file, "Menu_File_Exit", "E&xit", "", [this] { close(); });
    recent_separator_ = file->addSeparator();
    recent_separator_->setObjectName("Menu_File_Separator");
    recent_separator_->setVisible(false);
    // The four items are made blank and hidden, and update_recent_files fills them later. Each
    // handler keeps its slot number and not a path, so a click opens the file that stands in that
    // slot at that moment.
    for (int i = 0; i < 4; ++i) {
        recent_items_[static_cast<size_t>(i)] =
            add_item(file, recent_names[static_cast<size_t>(i)], "", "", [this, i] { open_recent_file(i); });
        recent_items_[static_cast<size_t>(i)]->setVisible(false);
    }

    edit_menu_ = menuBar()->addMenu("&Edit");
    connect(edit_menu_, &QMenu::aboutToShow, this, [this] { update_edit_menu(); });
    QMenu* assign = edit_menu_->addMenu("&Assign to");
    // The submenu's own action gets a name as well, so that update_edit_menu can enable or disable
    // the whole submenu through action().
    assign->menuAction()->setObjectName("Assign2");
    const char* assign_names[4] = {"Notes2", "Duration2", "Speed2", "Time2"};
    for (int a = 0; a < 4; ++a)
        add_item(assign, assign_names[a], aspect_captions[static_cast<size_t>(a)], "",
                 [this, a] { assign_to(a); });
    edit_menu_->addSeparator();
    QMenu* paste = edit_menu_->addMenu("&Paste");
    paste->menuAction()->setObjectName("Paste1");
    add_item(paste, "Text2", "&Text", "Ctrl+V", [this] { vector_view_->paste_text(); });
    add_item(paste, "Bitmap2", "Bitmap", "Ctrl+B", [this] { vector_view_->paste_bitmap(); });
    add_item(edit_menu_, "Delete2", "&Delete", "Del", [this] { vector_view_->delete_selected(); });
    add_item(edit_menu_, "Selectall2", "Se&lect all", "", [this] { vector_view_->select_all(); });
    edit_menu_->addSeparator();
    QMenu* convert = edit_menu_->addMenu("&Convert");
    convert->menuAction()->setObjectName("Convert2");
    add_item(convert, "XDimension1", "&X Dimension", "Ctrl+X", [this] { vector_view_->convert_selected(0); });
    add_item(convert, "YDimension1", "&Y Dimension", "Ctrl+Y", [this] { vector_view_->convert_selected(1); });
    add_item(convert, "ZDimension1", "&Z Dimension", "Ctrl+Z", [this] { vector_view_->convert_selected(2); });
    add_item(edit_menu_, "Transform2", "&Transform...", "Ctrl+T",
             [this] { vector_view_->transform_selected(); });
    add_item(edit_menu_, "Rename2", "&Rename", "F2", [this] { vector_view_->rename_selected(); });
    edit_menu_->addSeparator();
    add_item(edit_menu_, "Plot2", "&Plot", "Ctrl+P", [this] { vector_view_->plot_selected(); });
    QAction* edit = add_item(edit_menu_, "Edit3", "&Edit", "", [this] { vector_view_->edit_selected(); });
    shown_only(edit, "Ctrl+E");
    edit_menu_->setDefaultAction(edit);
    QAction* colour =
        add_item(edit_menu_, "Color2", "C&olor", "", [this] { vector_view_->color_selected(); });
    shown_only(colour, "Ctrl+O");
    edit_menu_->addSeparator();
    add_item(edit_menu_, "Globalonoff1", "Global on/off", "F6", [&ws] {
        ws.toggle_global();
    })->setCheckable(true);
    edit_menu_->addSeparator();
    later(add_item(edit_menu_, "Tonescales1", "Tone &scales...", "", {}));

    QMenu* view = menuBar()->addMenu("&View");
    // The list's own pop-up can switch its style too; the menu shows the style in force.
    connect(view, &QMenu::aboutToShow, this,
            [this] { action(vector_view_->showing_icons() ? "LargeIcons1" : "List1")->setChecked(true); });
    for (auto [name, caption, key] : {std::tuple{"Plotter1", "&Plotter", "Ctrl+F3"},
                                      std::tuple{"MIDIMessages1", "&MIDI Messages", "Ctrl+F4"},
                                      std::tuple{"Pianoroll1", "Piano &roll", "Ctrl+F5"}}) {
        QAction* item = add_item(view, name, caption, key, {});
        item->setCheckable(true);
        later(item);
    }
    view->addSeparator();
    // An action group is exclusive by default, so checking one style clears the other. That is why
    // the handler for the opening menu needs to check just the item in force.
    auto* style = new QActionGroup(this);
    QAction* icons =
        add_item(view, "LargeIcons1", "L&arge Icons", "Ctrl+M", [this] { vector_view_->show_icons(); });
    QAction* list = add_item(view, "List1", "&List", "", [this] { vector_view_->show_list(); });
    shown_only(list, "Ctrl+N");
    for (QAction* item : {icons, list}) {
        item->setCheckable(true);
        style->addAction(item);
    }
    icons->setChecked(true);
    view->addSeparator();
    later(add_item(view, "Prefrences1", "Pre&ferences", "", {}));

    QMenu* play = menuBar()->addMenu("&Play");
    later(add_item(play, "playwizard1", "play &wizard", "Shift+F1", {}));
    play->addSeparator();
    add_item(play, "Play2", "&Play", "Shift+F4", [&ws] { ws.play(); });
    add_item(play, "Rewind1", "&Rewind", "Shift+F3", [&ws] { ws.rewind(); });
    add_item(play, "Pause1", "P&ause", "Shift+F5", [&ws] { ws.pause(); });
    add_item(play, "Step1", "St&ep", "Shift+F6", [&ws] { ws.step(); });
    add_item(play, "Stop1", "&Stop", "Shift+F7", [&ws] { ws.stop(); });
    play->addSeparator();
    add_item(play, "Loop2", "&Loop", "F4", [&ws] { ws.toggle_loop(); })->setCheckable(true);
    add_item(play, "Synchronize1", "S&ynchronize", "F5", [&ws] { ws.toggle_sync(); })->setCheckable(true);
    add_item(play, "Emergency1", "E&mergency", "Ctrl+F12", [&ws] { ws.emergency(); });

    QMenu* help = menuBar()->addMenu("&Help");
    later(add_item(help, "Contents1", "&Contents", "F1", {}));
    later(add_item(help, "SearchforHelpOn1", "&Search for Help On...", "", {}));
    later(add_item(help, "HowtoUseHelp1", "&How to Use Help", "", {}));
    help->addSeparator();
    add_item(help, "Quorvane1", "Quorvane Home Page", "",
             [this] { QDesktopServices::openUrl(QUrl(text(settings_.web_address()))); });
    add_item(help, "Mailtechnicalsupport1", "&Mail technical support", "",
             [this] { QDesktopServices::openUrl(QUrl(text("mailto:" + settings_.support_address()))); });
    help->addSeparator();
    later(add_item(help, "About1", "&About...", "", {}));

    // The speed buttons carry out the same commands as their menu items.
    connect(tool_button("Open_Button"), &QToolButton::clicked, this, [&ws] { ws.open(); });
    connect(tool_button("Save_Button"), &QToolButton::clicked, this, [&ws] { ws.save(); });
    connect(tool_button("Loop_Button"), &QToolButton::clicked, this, [&ws] { ws.toggle_loop(); });
    connect(tool_button("Sync_Button"), &QToolButton::clicked, this, [&ws] { ws.toggle_sync(); });
    connect(tool_button("Global_Button"), &QToolButton::clicked, this, [&ws] { ws.toggle_global(); });
    connect(tool_button("Notes_Off_Button"), &QToolButton::clicked, this, [&ws] { ws.emergency(); });
    connect(tool_button("Play_Rewind_Button"), &QToolButton::clicked, this, [&ws] { ws.rewind(); });
    connect(tool_button("Play_Play_Button"), &QToolButton::clicked, this, [&ws] { ws.play(); });
    connect(tool_button("Play_Pause_Button"), &QToolButton::clicked, this, [&ws] { ws.pause(); });
    connect(tool_button("Play_Step_Button"), &QToolButton::clicked, this, [&ws] { ws.step(); });
    // Qt calls the slots of a signal in the order they were connected. The commands are connected
    // before the refresh below, so transport_changed sees the state that the command left behind.
    connect(tool_button("Play_Stop_Button"), &QToolButton::clicked, this, [&ws] { ws.stop(); });
    // Whatever a click did to a toggle, the workspace's state decides how it looks.
    for (const char* name : {"Loop_Button", "Sync_Button", "Global_Button", "Play_Rewind_Button",
                             "Play_Play_Button", "Play_Pause_Button", "Play_Step_Button", "Play_Stop_Button"})
        connect(tool_button(name), &QToolButton::clicked, this, [this] { transport_changed(); });
}

QToolButton* TMain::add_tool_button(const char* name, const char* picture, const char* hint) {
    // The button starts without a parent and passes to the panel when build_top_panel adds it to
    // the grid. A button that is made here but put in no layout would have no owner.
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolTip(hint);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(28, 28);
    button->setIconSize(QSize(20, 20));
    const qreal ratio = qApp->devicePixelRatio();
    QIcon icon(named_picture(picture, 20, ratio));
    // Sync has a second picture for its checked state. The other buttons use the same picture
    // whether they are down or up.
    if (std::string(name) == "Sync_Button")
        icon.addPixmap(named_picture("Sync On", 20, ratio), QIcon::Normal, QIcon::On);
    button->setIcon(icon);
    return button;
}

void TMain::build_top_panel(QWidget* parent) {
    auto* master = new QWidget(parent);
    master->setObjectName("Panel_Master");
    auto* row = new QHBoxLayout(master);
    row->setContentsMargins(2, 2, 2, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, master);
    splitter->setObjectName("Splitter_Top");
    splitter->setHandleWidth(3);
    splitter->setChildrenCollapsible(false);

    auto* panel = new QWidget(splitter);
    panel->setObjectName("Panel_Button");
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    struct TButton_Row {
        const char *name, *picture, *hint;
        bool toggle;
    };
    const TButton_Row top[6] = {
        {"Open_Button", "Open", "Open file (Ctrl-O)", false},
        {"Save_Button", "Save", "Save file (Ctrl-S)", false},
        {"Loop_Button", "Loop", "Loop when end of music is reached (F4)", true},
        {"Sync_Button", "Sync", "Synchronize messages to other sequencer (F5)", true},
        {"Global_Button", "Global", "Switch Global on (F6)", true},
        {"Notes_Off_Button", "Emergency", "Emergency: turn all notes off (Ctrl+F12)", false},
    };
    // Entry i of this table sits below entry i of the one above, in grid column i. Rewind and Step
    // are checkable like their neighbours, but transport_changed unchecks them after a click, so
    // they spring back.
    const TButton_Row bottom[6] = {
        {"Button_Wizard", "Wizard", "Play wizard", false},
        {"Play_Rewind_Button", "Rewind", "Rewind (Shift+F3)", true},
        {"Play_Play_Button", "Play", "Play music (Shift+F4)", true},
        {"Play_Pause_Button", "Pause", "Pause (Shift+F5)", true},
        {"Play_Step_Button", "Step", "Step forward (Shift+F6)", true},
        {"Play_Stop_Button", "Stop", "Stop (Shift+F7)", true},
    };
    for (int i = 0; i < 6; ++i) {
        QToolButton* up = add_tool_button(top[i].name, top[i].picture, top[i].hint);
        up->setCheckable(top[i].toggle);
        grid->addWidget(up, 0, i);
        QToolButton* down = add_tool_button(bottom[i].name, bottom[i].picture, bottom[i].hint);
        down->setCheckable(bottom[i].toggle);
        grid->addWidget(down, 1, i);
    }
    // The width is fixed once all buttons are in the grid: six buttons of 28 with five gaps of 1
    // make 173. The splitter can therefore give extra room to the vector choice only.
    panel->setFixedWidth(panel->sizeHint().width());
    splitter->addWidget(panel);

    vector_choice_ = new TVector_Choice(splitter);
    splitter->addWidget(vector_choice_);
    splitter->setStretchFactor(1, 1);
    row->addWidget(splitter);
    // The taller of the two halves sets the height. The button half needs two rows of 28 and a gap
    // of 1, which is 57, so the panel is at least 61 high with the 4 added here.
    master->setFixedHeight(std::max(panel->sizeHint().height(), vector_choice_->sizeHint().height()) + 4);
    // The wizard is a window of its own that is not part of the program yet.
    for (QToolButton* button : panel->findChildren<QToolButton*>())
        if (button->objectName() == "Button_Wizard") button->setEnabled(false);
}

void TMain::build_channel_list(QWidget* parent) {
    channels_ = new QTreeWidget(parent);
    channels_->setObjectName("MIDI_Channels");
    channels_->setColumnCount(4);
    channels_->setHeaderLabels({"Channel", "Music from", "Play", "Instrument"});
    channels_->setRootIsDecorated(false);
    channels_->setAllColumnsShowFocus(true);
    channels_->setSelectionBehavior(QAbstractItemView::SelectRows);
    channels_->setSelectionMode(QAbstractItemView::SingleSelection);
    channels_->setUniformRowHeights(true);
    channels_->header()->setSectionsClickable(false);
    channels_->header()->setStretchLastSection(true);
    const int widths[4] = {70, 110, 40, 160};
    for (int i = 0; i < 4; ++i)
        channels_->setColumnWidth(i, widths[i]);
    // The row order is the channel order: the handlers take a row's index plus 1 as its channel,
    // and update_channel_row goes the other way. Sorting the list or inserting other rows would
    // break both.
    for (int c = 1; c <= 16; ++c) {
        auto* row = new QTreeWidgetItem(channels_, QStringList{QString::number(c), "No", "Yes", " "});
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Checked);
    }
    // The handlers are connected after the rows have been made. Setting a check state emits
    // itemChanged, which would otherwise run channel_check_changed for rows still being filled.
    connect(channels_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { channel_row_clicked(item); });
    connect(channels_, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item) { channel_check_changed(item); });
    // Covers moves with the arrow keys, which change the current row without a click. The test of
    // updating_ prevents a loop, because update_channel_row sets the current row itself.
    connect(channels_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (updating_ || !item) return;
        int channel = channels_->indexOfTopLevelItem(item) + 1;
        workspace_->composition().set_current_channel(channel);
        update_channel_row(channel);
    });
    connect(channels_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (channel_editor) channel_editor(channels_->indexOfTopLevelItem(item) + 1);
    });
}

QWidget* TMain::build_button_panel(QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName("Panel_MIDI_Buttons");
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(2, 2, 2, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);

    soundcards_ = new QComboBox(panel);
    soundcards_->setObjectName("Soundcards");
    soundcards_->setToolTip("Select soundcard");
    soundcards_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    soundcards_->setMinimumContentsLength(14);
    grid->addWidget(soundcards_, 0, 0, 1, 2);
    // The activated signal comes from user choices and not from setCurrentIndex, so no test of
    // updating_ is needed. If the workspace returns false, controls_changed puts the box back to
    // the selection the workspace holds.
    connect(soundcards_, &QComboBox::activated, this, [this](int index) {
        if (!workspace_->port_selection_changed(index)) controls_changed();
    });

    auto* position = new QWidget(panel);
    auto* position_row = new QHBoxLayout(position);
    position_row->setContentsMargins(0, 0, 0, 0);
    gauge_ = new QProgressBar(position);
    gauge_->setObjectName("Gauge");
    gauge_->setRange(0, 100);
    gauge_->setTextVisible(false);
    tracking_ = new QSlider(Qt::Horizontal, position);
    tracking_->setObjectName("Tracking");
    tracking_->setToolTip("Song position");
    tracking_->setValue(0);
    position_row->addWidget(gauge_);
    position_row->addWidget(tracking_);
    grid->addWidget(position, 0, 2);
    // Unlike activated, valueChanged also fires when the program moves the slider. Without the
    // test, each position shown by transport_changed would go back to the workspace as a jump
    // requested by the user.
    connect(tracking_, &QSlider::valueChanged, this, [this](int value) {
        if (!updating_) workspace_->song_position_changed(value);
    });

    auto* aspects = new QVBoxLayout;
    aspects->setSpacing(0);
    for (int a = 0; a < 4; ++a) {
        auto* button = new TAspect_Button(a, *this, panel);
        button->setObjectName(aspect_button_names[static_cast<size_t>(a)]);
        button->setText(aspect_captions[static_cast<size_t>(a)]);
        // The aspect's own picture is kept because refresh_aspect_buttons replaces it with a
        // vector's icon and needs it again once nothing is bound.
        aspect_images_[static_cast<size_t>(a)] =
            QIcon(named_picture(aspect_pictures[static_cast<size_t>(a)], 32, qApp->devicePixelRatio()));
        button->setIcon(aspect_images_[static_cast<size_t>(a)]);
        aspect_buttons_[static_cast<size_t>(a)] = button;
        aspects->addWidget(button);
    }
    aspects->addStretch(1);
    grid->addLayout(aspects, 1, 0);

    auto* tempo = new QVBoxLayout;
    tempo->setSpacing(0);
    auto* tempo_caption = new QLabel("Tempo", panel);
    tempo_label_ = new QLabel("256", panel);
    tempo_label_->setObjectName("Tempo_Edit");
    tempo_bar_ = new QSlider(Qt::Vertical, panel);
    tempo_bar_->setObjectName("Tempo_Bar");
    // The range must come before the value: a new slider ends at 99 and would cut 256 down to
    // that. The handler is connected further down, so this starting value is not reported as a
    // change of tempo.
    tempo_bar_->setRange(32, 1024);
    tempo_bar_->setPageStep(32);
    tempo_bar_->setTickInterval(64);
    tempo_bar_->setTickPosition(QSlider::TicksBothSides);
    tempo_bar_->setValue(256);
    tempo_bar_->setToolTip("Change tempo");
    tempo->addWidget(tempo_caption, 0, Qt::AlignHCenter);
    tempo->addWidget(tempo_label_, 0, Qt::AlignHCenter);
    tempo->addWidget(tempo_bar_, 1, Qt::AlignHCenter);
    grid->addLayout(tempo, 1, 1);
    grid->setColumnMinimumWidth(1, tempo_caption->sizeHint().width() + 4);
    connect(tempo_bar_, &QSlider::valueChanged, this, [this](int value) {
        if (!updating_) workspace_->tempo_changed(value);
    });

    auto* groups = new QVBoxLayout;
    auto* measures = new QGroupBox("Measures", panel);
    auto* measures_grid = new QGridLayout(measures);
    measures_grid->setContentsMargins(6, 2, 6, 4);
    // The texts and selections given to these fields are only a start; the constructor calls
    // controls_changed, which puts the workspace's values in their place.
    beats_ = new QLineEdit("4", measures);
    beats_->setObjectName("Beats_Selector");
    beats_->setToolTip("Number of beats in the meter");
    denominator_ = new QComboBox(measures);
    denominator_->setObjectName("Denominator_Selector");
    denominator_->setToolTip("Beat duration");
    for (const char* entry : denominator_texts)
        denominator_->addItem(entry);
    denominator_->setCurrentIndex(2);
    amount_ = new QLineEdit("10", measures);
    amount_->setObjectName("Amount_Selector");
    amount_->setToolTip("Number of measures");
    for (QLineEdit* edit : {beats_, amount_})
        edit->setMaximumWidth(64);
    auto label = [](const char* caption, QWidget* buddy, QWidget* owner) {
        auto* l = new QLabel(caption, owner);
        l->setBuddy(buddy);
        return l;
    };
    measures_grid->addWidget(label("&Beats", beats_, measures), 0, 0);
    measures_grid->addWidget(beats_, 0, 1);
    measures_grid->addWidget(label("Denom&inator", denominator_, measures), 0, 2);
    measures_grid->addWidget(denominator_, 0, 3);
    measures_grid->addWidget(label("&Amount", amount_, measures), 1, 0);
    measures_grid->addWidget(amount_, 1, 1);
    measures_grid->setColumnStretch(4, 1);
    groups->addWidget(measures);
    // The textEdited signal fires for typing but not for setText, so refreshing the field does not
    // mark the piece as changed. The text is stored as typed, without a check at this point, even
    // when it is empty or not a number.
    connect(beats_, &QLineEdit::textEdited, this, [this](const QString& value) {
        workspace_->controls().beats_text = value.toStdString();
        workspace_->changed();
    });
    connect(amount_, &QLineEdit::textEdited, this, [this](const QString& value) {
        workspace_->controls().measures_text = value.toStdString();
        workspace_->changed();
    });
    connect(denominator_, &QComboBox::activated, this, [this](int index) {
        workspace_->controls().denominator_selection = index;
        workspace_->changed();
    });

    auto* music = new QGroupBox("Music", panel);
    auto* music_grid = new QGridLayout(music);
    music_grid->setContentsMargins(6, 2, 6, 4);
    tone_scales_ = new QComboBox(music);
    tone_scales_->setObjectName("Tone_Scales");
    tone_scales_->setToolTip("Choose a tone scale");
    tone_scales_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    tone_scales_->setMinimumContentsLength(15);
    tonica_ = new QComboBox(music);
    tonica_->setObjectName("MIDI_Transpose");
    tonica_->setToolTip("Tonica of the tone scale");
    tonica_->setMaxVisibleItems(12);
    QLabel* scale_label = label("Tone s&cale", tone_scales_, music);
    scale_label->setToolTip("Pick the tone scale for the piece");
    music_grid->addWidget(scale_label, 0, 0);
    music_grid->addWidget(tone_scales_, 0, 1);
    music_grid->addWidget(label("T&onica", tonica_, music), 0, 2);
    music_grid->addWidget(tonica_, 0, 3);
    music_grid->setColumnStretch(1, 1);
    groups->addWidget(music);
    groups->addStretch(1);
    grid->addLayout(groups, 1, 2);
    connect(tone_scales_, &QComboBox::activated, this, [this](int index) {
        workspace_->tone_scale_changed(index);
        // The chosen scale brings its own tonica into the tonica list.
        workspace_->select_scale_by_name(tone_scales_->itemText(index).toStdString());
    });
    connect(tonica_, &QComboBox::activated, this,
            [this](int index) { workspace_->controls().tonica_selection = index; });

    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(2, 3);
    return panel;
}

// ---- what the workspace shows ------------------------------------------------------------------------

void TMain::caption_changed() {
    setWindowTitle(text(workspace_->caption()));
}

void TMain::controls_changed() {
    // The destructor clears beats_ after deleting the controls, so a late call ends here instead
    // of reaching deleted widgets.
    if (!beats_) return;
    const TWorkspace_Controls& c = workspace_->controls();
    // Moving the tempo bar below emits valueChanged. With updating_ set, its handler does not pass
    // the value on as if the user had dragged the bar.
    updating_ = true;
    set_text_if_changed(*beats_, c.beats_text);
    denominator_->setCurrentIndex(c.denominator_selection);
    set_text_if_changed(*amount_, c.measures_text);
    tempo_bar_->setValue(c.tempo_position);
    tempo_label_->setText(QString::number(workspace_->tempo()));
    set_combo_items(*soundcards_, c.soundcards, c.soundcard_selection);
    soundcards_->setEnabled(c.soundcards_enabled);
    soundcards_->setToolTip(c.soundcards_hint.empty() ? "Select soundcard" : text(c.soundcards_hint));
    set_combo_items(*tone_scales_, c.tone_scales, c.tone_scale_selection);
    set_combo_items(*tonica_, c.tonicas, c.tonica_selection);
    updating_ = false;
}

void TMain::transport_changed() {
    if (!gauge_) return;
    const TTransport_State& t = workspace_->transport();
    updating_ = true;
    // Two separate conditions are applied, each to the speed buttons and then to the matching menu
    // items, so that both ways to a command agree. Emergency belongs to the first group, with
    // Play, and not to the group of Stop and Pause.
    for (const char* name : {"Play_Play_Button", "Sync_Button", "Loop_Button", "Notes_Off_Button"})
        tool_button(name)->setEnabled(t.play_possible);
    for (const char* name : {"Play2", "Synchronize1", "Loop2", "Emergency1"})
        action(name)->setEnabled(t.play_possible);
    for (const char* name :
         {"Play_Stop_Button", "Play_Pause_Button", "Play_Rewind_Button", "Play_Step_Button"})
        tool_button(name)->setEnabled(t.controls_enabled);
    for (const char* name : {"Stop1", "Pause1", "Rewind1", "Step1"})
        action(name)->setEnabled(t.controls_enabled);
    tool_button("Play_Play_Button")->setChecked(t.play_down);
    tool_button("Play_Pause_Button")->setChecked(t.pause_down);
    tool_button("Play_Stop_Button")->setChecked(t.stop_down);
    tool_button("Play_Rewind_Button")->setChecked(false);
    tool_button("Play_Step_Button")->setChecked(false);
    tool_button("Loop_Button")->setChecked(t.loop_down);
    action("Loop2")->setChecked(t.loop_down);
    // The buttons keep their hints with the key until the first toggle changes them.
    auto set_hint = [this](const char* button, const std::string& hint, std::string& applied) {
        // The last applied hint is remembered, not read back from the button. An equal hint is
        // skipped, which is how the first tooltip, such as "Switch Global on (F6)", survives
        // refreshes that bring nothing new.
        if (hint == applied) return;
        tool_button(button)->setToolTip(text(hint));
        applied = hint;
    };
    set_hint("Loop_Button", t.loop_hint, applied_hints_[0]);
    tool_button("Sync_Button")->setChecked(t.sync_down);
    action("Synchronize1")->setChecked(t.sync_down);
    set_hint("Sync_Button", t.sync_hint, applied_hints_[1]);
    tool_button("Global_Button")->setChecked(t.global_down);
    action("Globalonoff1")->setChecked(t.global_down);
    set_hint("Global_Button", t.global_hint, applied_hints_[2]);
    tracking_->setVisible(t.position_visible);
    // The maximum is set before the value because the slider clamps to its range. Going from a
    // maximum of 100 to 500 with position 300, the other order would leave the slider at 100. A
    // negative maximum is treated as 0.
    tracking_->setMaximum(std::max(0, t.position_max));
    tracking_->setValue(t.position);
    gauge_->setVisible(t.gauge_visible);
    // A range of 0 to 0 would turn the progress bar into a busy indicator, so a maximum of 0 or
    // less is replaced by 100.
    gauge_->setRange(0, t.gauge_max > 0 ? t.gauge_max : 100);
    // QProgressBar ignores a value above its maximum instead of clamping it, and would keep
    // showing the old one. With a maximum of 80 and a position of 90 the bar is therefore given
    // 80.
    gauge_->setValue(std::min(t.gauge_position, gauge_->maximum()));
    updating_ = false;
}

void TMain::vectors_changed() {
    if (!vector_view_) return;
    // The list is rebuilt first, because the Edit menu is computed from its count and its selected
    // vector.
    vector_view_->rebuild();
    refresh_aspect_buttons();
    update_edit_menu();
}

// Calls may be nested: only the first true sets the wait cursor and only the matching last false
// removes it. For true, true, false, false the depth runs 1, 2, 1, 0, and the cursor returns at 0.
// A false without a matching true is ignored, so the cursor stack of Qt stays balanced.
void TMain::busy(bool on) {
    if (on) {
        if (busy_depth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (busy_depth_ > 0 && --busy_depth_ == 0) {
        QApplication::restoreOverrideCursor();
    }
}

// On a screen with a ratio above 1 the picture is drawn anew at that ratio, even if the vector has
// an icon. At a ratio of 1 the vector's own icon is used when there is one, and the picture is
// drawn only when there is none.
QIcon TMain::vector_icon(TVector& vector) const {
    const qreal ratio = devicePixelRatioF();
    if (ratio > 1.0) return QIcon(vector_picture(vector, vector_info().icon_size, ratio));
    if (const TPixel_Canvas* icon = vector.get_icon()) return QIcon(canvas_pixmap(*icon));
    return QIcon(vector_picture(vector, vector_info().icon_size, 1.0));
}

void TMain::refresh_aspect_buttons() {
    TMIDI_Composition& composition = workspace_->composition();
    for (int a = 0; a < 4; ++a) {
        TAspect_Button* button = aspect_buttons_[static_cast<size_t>(a)];
        if (!button) return;
        const std::string caption = aspect_captions[static_cast<size_t>(a)];
        if (TVector* vector = composition.vector(a)) {
            // Keeps the access key of the aspect while showing the vector's name. For "&Notes" and
            // a vector named "A&B", the character at position 1 is N and the button reads "(&N)
            // A&&B", which appears as (N) A&B with N underlined.
            button->setText("(&" + text(caption.substr(1, 1)) + ") " + literal_caption(vector->get_name()));
            button->setIcon(vector_icon(*vector));
        } else {
            button->setText(text(caption));
            button->setIcon(aspect_images_[static_cast<size_t>(a)]);
        }
    }
}

void TMain::update_channel_row(int channel) {
    if (!channels_ || channel < 1 || channel > 16) return;
    TMIDI_Composition& composition = workspace_->composition();
    const TMIDI_Channel& c = composition.channel(channel);
    const bool on = workspace_->player().channel_on(channel);
    QTreeWidgetItem* row = channels_->topLevelItem(channel - 1);
    // The calls below emit itemChanged and currentItemChanged. Without the flag they would be
    // handled as user input, and the second handler would call this method again.
    updating_ = true;
    row->setText(0, text(c.channel_name()));
    row->setText(1, text(music_from(c)));
    row->setText(2, on ? "Yes" : "No");
    row->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    // The mask keeps the index between 0 and 127; a patch of 130, for example, looks up entry 2.
    row->setText(3, text(patch_names()[c.patch() & 0x7F]));
    // The highlighted row follows the composition's current channel, which need not be the channel
    // whose row is being updated.
    QTreeWidgetItem* current = channels_->topLevelItem(composition.current_channel() - 1);
    if (channels_->currentItem() != current) channels_->setCurrentItem(current);
    updating_ = false;
    refresh_aspect_buttons();
}

void TMain::channel_row_clicked(QTreeWidgetItem* item) {
    const int channel = channels_->indexOfTopLevelItem(item) + 1;
    // An item that is not a top-level row has index -1 and so gives channel 0, which is refused.
    if (channel < 1) return;
    workspace_->composition().set_current_channel(channel);
    const bool on = item->checkState(0) == Qt::Checked;
    // A click on the check box reaches both this method and channel_check_changed. Comparing with
    // the player's state means that the handler which comes second sends nothing once the channel
    // has been switched.
    if (on != workspace_->player().channel_on(channel))
        workspace_->handle_message({on ? msg_channel_on : msg_channel_off, channel, 0});
    update_channel_row(channel);
}

void TMain::channel_check_changed(QTreeWidgetItem* item) {
    if (updating_) return;
    const int channel = channels_->indexOfTopLevelItem(item) + 1;
    // The itemChanged signal does not say what changed, so the check mark is compared with the
    // player. This path also serves a box toggled from the keyboard, where no click follows.
    const bool on = item->checkState(0) == Qt::Checked;
    if (channel >= 1 && on != workspace_->player().channel_on(channel))
        workspace_->handle_message({on ? msg_channel_on : msg_channel_off, channel, 0});
}

void TMain::update_edit_menu() {
    if (!vector_view_ || !action("Delete2")) return;
    TVector* vector = vector_view_->selected_vector();
    const bool chosen = vector != nullptr;
    // A dynamic_cast of a null pointer gives null, so no separate test for an empty selection is
    // needed here.
    const bool data = dynamic_cast<TData_Vector*>(vector) != nullptr;
    // Transform does not depend on the selection: it needs at least one vector in the list and a
    // dialog to have been set.
    action("Transform2")
        ->setEnabled(vector_view_->count() > 0 && static_cast<bool>(vector_view_->transform_dialog));
    action("Convert2")->setEnabled(chosen && !data);
    const char* dimension_items[3] = {"XDimension1", "YDimension1", "ZDimension1"};
    // A dimension can be picked only for a selected vector that is not a data vector and has that
    // dimension. The test of chosen comes first and keeps has_dimension from being called on a
    // null pointer.
    for (int d = 0; d < 3; ++d)
        action(dimension_items[d])->setEnabled(chosen && !data && vector->has_dimension(d));
    for (const char* name : {"Rename2", "Delete2", "Assign2", "Edit3", "Plot2", "Color2"})
        action(name)->setEnabled(chosen);
    const bool has_text = vector_view_->clipboard_has_text(),
               has_bitmap = vector_view_->clipboard_has_bitmap();
    action("Paste1")->setEnabled(has_text || has_bitmap);
    action("Text2")->setEnabled(has_text);
    action("Bitmap2")->setEnabled(has_bitmap);
}

void TMain::update_recent_files() {
    if (!recent_separator_) return;
    const auto& files = settings_.recent_files();
    for (size_t i = 0; i < 4; ++i) {
        // An empty slot leaves its item as it was. Items and files share the index that
        // open_recent_file uses, so a gap must not move later entries up.
        if (files[i].empty()) continue;
        recent_items_[i]->setVisible(true);
        // The caption shows the file name alone; the full path goes into the tip texts, which tell
        // files of the same name in different folders apart.
        recent_items_[i]->setText(literal_caption(QFileInfo(text(files[i])).fileName().toStdString()));
        recent_items_[i]->setToolTip(text(files[i]));
        recent_items_[i]->setStatusTip(text(files[i]));
    }
    if (!files[0].empty()) recent_separator_->setVisible(true);
}

void TMain::open_recent_file(int index) {
    // The path is copied before anything else runs, so a change to the recent list during the
    // steps below cannot alter it. If query_save returns false, the current piece stays and goes
    // on playing.
    const std::string path = settings_.recent_files()[static_cast<size_t>(index)];
    if (!workspace_->query_save()) return;
    workspace_->stop();
    workspace_->load_project(path);
}

void TMain::assign_to(int aspect) {
    TVector* vector = vector_view_->selected_vector();
    if (!vector) return;
    current_aspect() = aspect;
    workspace_->bind_vector(aspect, vector);
}

// ---- aspect buttons ------------------------------------------------------------------------------------

void TMain::aspect_pressed(int aspect, bool) {
    // Prepares a possible drag: the vector bound to this aspect is stored in the vector view, and
    // aspect_drag picks it up there. With nothing bound the stored pointer is null and aspect_drag
    // returns at once.
    current_aspect() = aspect;
    vector_view_->set_dragged_vector(workspace_->composition().vector(aspect));
    update_channel_row(workspace_->composition().current_channel());
}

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
        connect(item, &QAction::triggered, this,
                [this, aspect, vector] { workspace_->bind_vector(aspect, vector); });
    }
    return menu;
}

void TMain::aspect_menu(int aspect, const QPoint& global_position) {
    QMenu* menu = make_aspect_menu(aspect);
    // The call blocks until the menu is closed, so the menu can be scheduled for deletion straight
    // after it.
    menu->exec(global_position);
    menu->deleteLater();
}

void TMain::aspect_drag(TAspect_Button& button, int aspect, bool ctrl) {
    TVector* vector = vector_view_->dragged_vector();
    if (!vector) return;
    // Without Ctrl the binding moves: it leaves this aspect before it lands on another.
    if (!ctrl) workspace_->bind_vector(aspect, nullptr);
    drag_running_ = true;
    auto* drag = new QDrag(&button);
    drag->setMimeData(vector_view_->drag_mime_data());
    drag->setPixmap(vector_icon(*vector).pixmap(32, 32));
    // The drop is delivered while this call runs, and aspect_drop reads the dragged vector from
    // the view. It may therefore be cleared only afterwards.
    run_drag(drag);
    drag->deleteLater();
    vector_view_->set_dragged_vector(nullptr);
    drag_running_ = false;
    update_channel_row(workspace_->composition().current_channel());
}

void TMain::aspect_click(int aspect) {
    if (!aspect_editor) return;
    // For the Time aspect the workspace reads its settings controls before the editor opens, not
    // after. Without an editor set, a click has no effect at all.
    if (aspect == aspect_time) workspace_->read_settings_controls();
    aspect_editor(aspect);
}

bool TMain::aspect_drag_over(int aspect, const QMimeData* data) {
    // Accepts only data in the vector view's own format, so files or text from elsewhere are
    // refused. An accepted drag also makes this aspect the current one, and aspect_drop depends on
    // that.
    if (!data || !data->hasFormat(TVector_View::mime_type)) return false;
    current_aspect() = aspect;
    return true;
}

void TMain::aspect_drop(int) {
    // The target is the aspect that the last accepted aspect_drag_over stored, not the unnamed
    // argument. The vector comes from the view and not from the dropped data, so without a dragged
    // vector nothing is bound.
    TVector* vector = vector_view_->dragged_vector();
    if (!vector) return;
    workspace_->bind_vector(current_aspect(), vector);
}

// ---- notifications, activation, placement ----------------------------------------------------------

void TMain::handle_posted(const TPosted_Message& message) {
    // The windows that report being closed are the window's own business; the rest is the workspace's.
    switch (message.message) {
    case msg_event_list_hidden:
        action("MIDIMessages1")->setChecked(false);
        break;
    case msg_piano_roll_hidden:
        action("Pianoroll1")->setChecked(false);
        break;
    case msg_plotter_closed:
        action("Plotter1")->setChecked(false);
        break;
    default:
        workspace_->handle_message(message);
        break;
    }
}

void TMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The same event arrives when the window loses activation, so isActiveWindow is needed to tell
    // the two apart.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) activated();
}

void TMain::activated() {
    vector_choice_->set_vector_list(vector_view_);
    if (!play_on_activate_) return;
    // Cleared before the call is queued, so that a second activation in the meantime cannot start
    // the piece twice.
    play_on_activate_ = false;
    // After the activation has been handled, so that the window is drawn while the piece generates.
    QMetaObject::invokeMethod(
        this, [this] { workspace_->play(); }, Qt::QueuedConnection);
}

void TMain::closeEvent(QCloseEvent* event) {
    // The question comes first: if the user does not go on, the event is ignored and the music
    // keeps playing. Stopping and storing the placement happen only once it is certain that the
    // window closes.
    if (!workspace_->query_save()) {
        event->ignore();
        return;
    }
    workspace_->stop();
    store_placement();
    event->accept();
}

void TMain::restore_placement() {
    settings_.read_placement();
    TWindow_Placement& p = settings_.window_placement();
    // A width or height of 10 or less counts as no stored placement, which includes zeros.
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
        p.separator_h = static_cast<std::int16_t>(panel_buttons_->sizeHint().height());
        settings_.write_placement();
        return;
    }
    move(p.left, p.top);
    resize(p.width, p.height);
    if (p.separator_v > 0) {
        // The part beside the vector panel gets at least 100. A width of 800 and a separator of
        // 185 give 185 and 615; a width of 200 raises the total to 285 and gives 185 and 100.
        int total = std::max(p.width, static_cast<std::int16_t>(p.separator_v + 100));
        splitter_vertical_->setSizes({p.separator_v, total - p.separator_v});
    }
    if (p.separator_h > 0) {
        int total = std::max(p.height, static_cast<std::int16_t>(p.separator_h + 100));
        // The stored value is the height of the lower panel, so it goes second here, while the
        // vertical splitter stores its first part. A height of 600 with 200 stored gives 400 and
        // 200.
        splitter_horizontal_->setSizes({total - p.separator_h, p.separator_h});
    }
    // The state comes after move and resize, so that the stored position and size are what the
    // window returns to when it is no longer minimized or maximized.
    if (p.state == 1) setWindowState(Qt::WindowMinimized);
    if (p.state == 2) setWindowState(Qt::WindowMaximized);
}

void TMain::store_placement() {
    TWindow_Placement& p = settings_.window_placement();
    // While the window is minimized or maximized only the state is updated. The position, size and
    // separators keep their last normal values, as the current ones would describe the wrong
    // layout for the next start.
    if (isMinimized()) {
        p.state = 1;
    } else if (isMaximized()) {
        p.state = 2;
    } else {
        p.state = 0;
        // The position from x and y includes the window frame, as move expects, and width and
        // height leave it out, as resize expects. The values can therefore be fed back by
        // restore_placement without the window drifting.
        p.left = static_cast<std::int16_t>(x());
        p.top = static_cast<std::int16_t>(y());
        p.width = static_cast<std::int16_t>(width());
        p.height = static_cast<std::int16_t>(height());
        // QList::value gives 0 if the entry does not exist, and restore_placement skips a
        // separator of 0. Index 0 is the vector panel; index 1 on the next line is the lower
        // panel.
        p.separator_v = static_cast<std::int16_t>(splitter_vertical_->sizes().value(0));
        p.separator_h = static_cast<std::int16_t>(splitter_horizontal_->sizes().value(1));
    }
    settings_.write_placement();
    settings_.write_recent();
}
