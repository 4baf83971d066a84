/*
 * Builds the menu bar once and keeps the actions whose state changes later in items_ and
 * window_items_. Plain items run a stored command on the workspace, the vector view or the main
 * window; window items send a request for a TWindow to the main window, which carries it out. The
 * Edit menu and the icon or list mark are refreshed as their menu opens, while transport state,
 * recent files and the marks of open windows are passed in through the update and window methods.
 * The main window's workspace and vector view must exist before this is constructed.
 */
#include "Main_Menu.h"

#include "Data_Vector.h"
#include "Main_Window.h"
#include "Vector_View.h"

#include <QActionGroup>
#include <QFileInfo>
#include <QMenuBar>

namespace {

const std::array<const char*, 4> recent_names = {"Menu_File_1", "Menu_File_2", "Menu_File_3", "Menu_File_4"};
// The position is the aspect number that build_edit passes to assign_to, so the order must agree
// with the numbering there.
const std::array<const char*, 4> aspect_captions = {"&Notes", "&Duration", "&Speed", "&Time"};

QString text(const std::string& s) {
    return QString::fromStdString(s);
}
// Menu captions treat "&" as a mnemonic; a file name is shown as it is.
QString literal_caption(const QString& s) {
    // "Drums & Bass.vlt" becomes "Drums && Bass.vlt", which the menu draws with a single "&" and
    // no underlined letter.
    return QString(s).replace("&", "&&");
}
// A key that two items carry belongs to the item of the earlier menu; the later one only shows it.
void show_key_only(QAction* item, const char* shortcut) {
    // Qt menus draw the text after a tab in the shortcut column but bind no key to it. The caption
    // must already be set, as this appends to it.
    item->setText(item->text() + "\t" + shortcut);
}

} // namespace

// The main window is the parent and deletes this object. The build order is the order on the menu
// bar, and update_windows comes last because it walks the window_items_ that the build methods
// fill.
TMain_Menu::TMain_Menu(TMain& window) : QObject(&window), window_(window) {
    build_file();
    build_edit();
    build_view();
    build_play();
    build_help();
    update_windows();
}

QAction* TMain_Menu::add_item(QMenu* menu, const char* name, const char* caption, const char* shortcut,
                              std::function<void()> command) {
    auto* item = new QAction(caption, &window_);
    item->setObjectName(name);
    // A key may be bound to one item only: when two enabled actions share a shortcut, Qt finds it
    // ambiguous and triggers neither. A repeated key goes through show_key_only instead.
    if (shortcut && *shortcut) item->setShortcut(QKeySequence(shortcut));
    if (command) connect(item, &QAction::triggered, this, [command] { command(); });
    menu->addAction(item);
    return item;
}

QAction* TMain_Menu::add_window_item(QMenu* menu, const char* name, const char* caption, const char* shortcut,
                                     TWindow window, bool checkable) {
    // The command is left empty because the connection below also needs the checked state, which
    // add_item's commands don't receive.
    QAction* item = add_item(menu, name, caption, shortcut, {});
    item->setCheckable(checkable);
    // For a checkable item triggered carries the state after the click, so the request gets 1 to
    // show the window and 0 to hide it. An item that isn't checkable passes 0 each time.
    connect(item, &QAction::triggered, this,
            [this, window](bool on) { window_.request(window, on ? 1 : 0); });
    window_items_.emplace_back(window, item);
    return item;
}

void TMain_Menu::build_file() {
    // The commands hold references to the workspace, here and in the other menus to the vector
    // view as well, so both objects must stay in place as long as the menu can be used.
    TWorkspace& ws = window_.workspace();
    QMenu* file = window_.menuBar()->addMenu("&File");
    add_item(file, "New1", "&New", "Ctrl+N", [this] { window_.new_piece(); });
    add_item(file, "Open2", "&Open...", "Ctrl+O", [&ws] { ws.open(); });
    add_item(file, "Save2", "&Save", "Ctrl+S", [&ws] { ws.save(); });
    add_item(file, "SaveAs2", "Save &As...", "Ctrl+A", [&ws] { ws.save_as(); });
    add_window_item(file, "Export1", "Expor&t...", "", TWindow::export_file);
    file->addSeparator();
    add_item(file, "Loadvectors1", "&Load vectors...", "Ctrl+L", [&ws] { ws.load_vectors(); });
    file->addSeparator();
    add_item(file, "Menu_File_Examples", "&Examples...", "Ctrl+E", [&ws] { ws.open_example(); });
    add_window_item(file, "Menu_File_Other_Examples", "Examples from other users...", "", TWindow::other_examples);
    file->addSeparator();
    add_item(file, "Menu_File_Exit", "E&xit", "", [this] { window_.close(); });
    // The separator and the four items below it start hidden, so that a program without recent
    // files ends its menu at Exit; update_recent shows them.
    items_.recent_separator = file->addSeparator();
    items_.recent_separator->setObjectName("Menu_File_Separator");
    items_.recent_separator->setVisible(false);
    for (int i = 0; i < 4; ++i) {
        // The caption is empty until update_recent sets it, but the command is fixed now: the slot
        // number i is captured by value and names the file to open.
        QAction* item = add_item(file, recent_names[static_cast<size_t>(i)], "", "",
                                 [this, i] { window_.open_recent_file(i); });
        item->setVisible(false);
        items_.recent[static_cast<size_t>(i)] = item;
    }
}

void TMain_Menu::build_edit() {
    TWorkspace& ws = window_.workspace();
    TVector_View& view = window_.vector_view();
    QMenu* edit = window_.menuBar()->addMenu("&Edit");
    // What the items may do depends on the selection and the clipboard, which change without
    // notice to this menu, so it is worked out just before the menu appears.
    connect(edit, &QMenu::aboutToShow, this, [this] { update_edit(); });
    QMenu* assign = edit->addMenu("&Assign to");
    // The action that opens the submenu is kept, since disabling it greys the whole submenu in one
    // step. Paste and Convert do the same.
    items_.assign = assign->menuAction();
    items_.assign->setObjectName("Assign2");
    const char* assign_names[4] = {"Notes2", "Duration2", "Speed2", "Time2"};
    // With a = 0 the item "Notes2" gets the caption "&Notes" and calls assign_to(0), so names,
    // captions and aspect numbers have to run in step.
    for (int a = 0; a < 4; ++a)
        add_item(assign, assign_names[a], aspect_captions[static_cast<size_t>(a)], "",
                 [this, a] { window_.assign_to(a); });
    edit->addSeparator();
    QMenu* paste = edit->addMenu("&Paste");
    items_.paste = paste->menuAction();
    items_.paste->setObjectName("Paste1");
    items_.text = add_item(paste, "Text2", "&Text", "Ctrl+V", [&view] { view.paste_text(); });
    items_.bitmap = add_item(paste, "Bitmap2", "Bitmap", "Ctrl+B", [&view] { view.paste_bitmap(); });
    items_.remove = add_item(edit, "Delete2", "&Delete", "Del", [&view] { view.delete_selected(); });
    add_item(edit, "Selectall2", "Se&lect all", "", [&view] { view.select_all(); });
    edit->addSeparator();
    QMenu* convert = edit->addMenu("&Convert");
    items_.convert = convert->menuAction();
    items_.convert->setObjectName("Convert2");
    // The numbers 0, 1 and 2 passed by the three items are the same dimension indices that
    // update_edit tests with has_dimension.
    items_.x =
        add_item(convert, "XDimension1", "&X Dimension", "Ctrl+X", [&view] { view.convert_selected(0); });
    items_.y =
        add_item(convert, "YDimension1", "&Y Dimension", "Ctrl+Y", [&view] { view.convert_selected(1); });
    items_.z =
        add_item(convert, "ZDimension1", "&Z Dimension", "Ctrl+Z", [&view] { view.convert_selected(2); });
    items_.transform =
        add_item(edit, "Transform2", "&Transform...", "Ctrl+T", [&view] { view.transform_selected(); });
    items_.rename = add_item(edit, "Rename2", "&Rename", "F2", [&view] { view.rename_selected(); });
    edit->addSeparator();
    items_.plot = add_item(edit, "Plot2", "&Plot", "Ctrl+P", [&view] { view.plot_selected(); });
    items_.edit = add_item(edit, "Edit3", "&Edit", "", [&view] { view.edit_selected(); });
    // Ctrl+E already opens the examples and Ctrl+O, shown at Color below, a project; both are
    // bound in the File menu.
    show_key_only(items_.edit, "Ctrl+E");
    edit->setDefaultAction(items_.edit);
    items_.color = add_item(edit, "Color2", "C&olor", "", [&view] { view.color_selected(); });
    show_key_only(items_.color, "Ctrl+O");
    edit->addSeparator();
    items_.global = add_item(edit, "Globalonoff1", "Global on/off", "F6", [&ws] { ws.toggle_global(); });
    // Triggering a checkable item flips its mark at once, before the workspace has acted.
    // update_transport later sets the mark to the state that really holds; the same goes for Loop
    // and Synchronize.
    items_.global->setCheckable(true);
    edit->addSeparator();
    add_window_item(edit, "Tonescales1", "Tone &scales...", "", TWindow::tone_scales);
}

void TMain_Menu::build_view() {
    TVector_View& view_list = window_.vector_view();
    QMenu* view = window_.menuBar()->addMenu("&View");
    // The list's own pop-up can switch its style too; the menu shows the style in force.
    connect(view, &QMenu::aboutToShow, this, [this, &view_list] {
        (view_list.showing_icons() ? items_.icons : items_.list)->setChecked(true);
    });
    add_window_item(view, "Plotter1", "&Plotter", "Ctrl+F3", TWindow::plotter, true);
    add_window_item(view, "MIDIMessages1", "&MIDI Messages", "Ctrl+F4", TWindow::event_list, true);
    add_window_item(view, "Pianoroll1", "Piano &roll", "Ctrl+F5", TWindow::piano_roll, true);
    view->addSeparator();
    // An action group is exclusive by default: checking one style unchecks the other, which is why
    // the handler above only has to check the one in force.
    auto* style = new QActionGroup(this);
    items_.icons =
        add_item(view, "LargeIcons1", "L&arge Icons", "Ctrl+M", [&view_list] { view_list.show_icons(); });
    items_.list = add_item(view, "List1", "&List", "", [&view_list] { view_list.show_list(); });
    show_key_only(items_.list, "Ctrl+N");
    for (QAction* item : {items_.icons, items_.list}) {
        item->setCheckable(true);
        style->addAction(item);
    }
    // Sets the mark alone. setChecked doesn't emit triggered, so show_icons isn't called here.
    items_.icons->setChecked(true);
    view->addSeparator();
    add_window_item(view, "Prefrences1", "Pre&ferences", "", TWindow::preferences);
}

void TMain_Menu::build_play() {
    TWorkspace& ws = window_.workspace();
    QMenu* play = window_.menuBar()->addMenu("&Play");
    add_window_item(play, "playwizard1", "play &wizard", "Shift+F1", TWindow::wizard);
    play->addSeparator();
    items_.play = add_item(play, "Play2", "&Play", "Shift+F4", [&ws] { ws.play(); });
    items_.rewind = add_item(play, "Rewind1", "&Rewind", "Shift+F3", [&ws] { ws.rewind(); });
    items_.pause = add_item(play, "Pause1", "P&ause", "Shift+F5", [&ws] { ws.pause(); });
    items_.step = add_item(play, "Step1", "St&ep", "Shift+F6", [&ws] { ws.step(); });
    items_.stop = add_item(play, "Stop1", "&Stop", "Shift+F7", [&ws] { ws.stop(); });
    play->addSeparator();
    items_.loop = add_item(play, "Loop2", "&Loop", "F4", [&ws] { ws.toggle_loop(); });
    items_.loop->setCheckable(true);
    items_.sync = add_item(play, "Synchronize1", "S&ynchronize", "F5", [&ws] { ws.toggle_sync(); });
    items_.sync->setCheckable(true);
    items_.emergency = add_item(play, "Emergency1", "E&mergency", "Ctrl+F12", [&ws] { ws.emergency(); });
}

void TMain_Menu::build_help() {
    QMenu* help = window_.menuBar()->addMenu("&Help");
    add_window_item(help, "Contents1", "&Contents", "F1", TWindow::help_contents);
    add_window_item(help, "SearchforHelpOn1", "&Search for Help On...", "", TWindow::help_search);
    add_window_item(help, "HowtoUseHelp1", "&How to Use Help", "", TWindow::help_how_to);
    help->addSeparator();
    add_window_item(help, "Quorvane1", "Quorvane Home Page", "", TWindow::home_page);
    add_window_item(help, "Mailtechnicalsupport1", "&Mail technical support", "", TWindow::technical_support);
    help->addSeparator();
    add_window_item(help, "About1", "&About...", "", TWindow::about);
}

void TMain_Menu::update_edit() {
    TVector_View& view = window_.vector_view();
    TVector* vector = view.selected_vector();
    const bool chosen = vector != nullptr;
    // dynamic_cast of a null pointer gives null, so with nothing selected both chosen and data are
    // false.
    const bool data = dynamic_cast<TData_Vector*>(vector) != nullptr;
    // Transform looks at whether the list has any vector, not at the selection, so it can be
    // enabled while nothing is selected.
    items_.transform->setEnabled(view.count() > 0 && view.offers(TVector_Window::transform));
    items_.convert->setEnabled(chosen && !data);
    const std::array<QAction*, 3> dimensions{items_.x, items_.y, items_.z};
    for (int d = 0; d < 3; ++d)
        dimensions[static_cast<size_t>(d)]->setEnabled(chosen && !data && vector->has_dimension(d));
    for (QAction* item :
         {items_.rename, items_.remove, items_.assign, items_.edit, items_.plot, items_.color})
        item->setEnabled(chosen);
    // Pasting needs both fitting clipboard content and a view that offers the paste window.
    const bool has_text = view.clipboard_has_text() && view.offers(TVector_Window::paste_text);
    const bool has_bitmap = view.clipboard_has_bitmap() && view.offers(TVector_Window::paste_bitmap);
    // The submenu opens if either kind can be pasted: with text but no bitmap, Paste and Text are
    // enabled and Bitmap stays grey.
    items_.paste->setEnabled(has_text || has_bitmap);
    items_.text->setEnabled(has_text);
    items_.bitmap->setEnabled(has_bitmap);
}

void TMain_Menu::update_transport(const TTransport_State& t) {
    // Two flags steer two groups: these four depend on whether playing is possible at all, the
    // next four on whether the transport controls are enabled.
    for (QAction* item : {items_.play, items_.sync, items_.loop, items_.emergency})
        item->setEnabled(t.play_possible);
    for (QAction* item : {items_.stop, items_.pause, items_.rewind, items_.step})
        item->setEnabled(t.controls_enabled);
    // Setting a mark emits toggled but not triggered, so copying the state into the menu doesn't
    // run toggle_loop and its like again.
    items_.loop->setChecked(t.loop_down);
    items_.sync->setChecked(t.sync_down);
    items_.global->setChecked(t.global_down);
}

void TMain_Menu::update_recent(const std::array<std::string, 4>& files) {
    for (size_t i = 0; i < 4; ++i) {
        // An empty slot leaves its item untouched: hidden if it was never filled, otherwise still
        // showing its last file.
        if (files[i].empty()) continue;
        QAction* item = items_.recent[i];
        item->setVisible(true);
        // The caption is the bare file name, so two files of the same name in different folders
        // look alike; the full path in the tool tip and status tip tells them apart.
        item->setText(literal_caption(QFileInfo(text(files[i])).fileName()));
        item->setToolTip(text(files[i]));
        item->setStatusTip(text(files[i]));
    }
    // The separator depends on the first slot alone, so the files are expected to fill the array
    // from the front.
    if (!files[0].empty()) items_.recent_separator->setVisible(true);
}

// Disabling an action also stops its shortcut, so a window that isn't offered can't be requested
// by key either. Call this again whenever the answers of offers change.
void TMain_Menu::update_windows() {
    for (auto& [window, item] : window_items_)
        item->setEnabled(window_.offers(window));
}

// Clears the mark when a window goes away by other means than its menu item. As no triggered
// signal results, no request goes back to the main window.
void TMain_Menu::window_hidden(TWindow window) {
    for (auto& [shown, item] : window_items_)
        if (shown == window) item->setChecked(false);
}

void TMain_Menu::window_shown(TWindow window) {
    // Goes through the whole list, since nothing here keeps two items from naming the same window.
    // The isCheckable test leaves plain items without a checked state.
    for (auto& [shown, item] : window_items_)
        if (shown == window && item->isCheckable()) item->setChecked(true);
}
