/*
 * Creates the main window and connects it to the other windows, dialogs and importers. The
 * constructor fills tables of functions keyed by window or by name; open, make_vector,
 * make_vectors and show_window later look up an entry and run it, so most windows are built only
 * when first asked for. The plotter, event list and piano roll are kept once built, and the
 * workspace's change notices and the posted song positions are passed on to those that exist. The
 * registered functions hold a pointer to this object, which is why the destructor unhooks them
 * from the application, the workspace and the user interface.
 */
#include "Windows.h"

#include "About_Box.h"
#include "Help_Window.h"
#include "Maker_Links.h"
#include "Qt_User_Interface.h"
#include "Splash.h"
#include "Splash_Music.h"
#include "Bitmap_Form.h"
#include "Csv_Import_Dialog.h"
#include "Data_Importers.h"
#include "Data_Vector.h"
#include "Editor_Frame.h"
#include "Event_List_Window.h"
#include "Export_Dialog.h"
#include "Insert_Text_Dialog.h"
#include "Insert_function_Dialog.h"
#include "Main_Menu.h"
#include "Numgen.h"
#include "Piano_Roll_Form.h"
#include "Qt_User_Interface.h"
#include "Transform_Dialog.h"
#include "Vector_Choice.h"
#include "Vector_Editor_Registry.h"
#include "Vector_Plotter.h"
#include "Vector_View.h"
#include "Wizard_Help.h"
#include "synth/Synth_Port.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

namespace {

// Hands a watched object's events to a function.
class TEvent_Filter : public QObject {
public:
    explicit TEvent_Filter(std::function<bool(QObject*, QEvent*)> filter) : filter_(std::move(filter)) {}
    // The function's result is the filter's result: true swallows the event, false lets it go on
    // to the watched object.
    bool eventFilter(QObject* watched, QEvent* event) override { return filter_(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> filter_;
};

// Runs a function once, after the window's first paint has been handed to the screen.
class TAfter_First_Paint : public QObject {
public:
    // The window is the parent, so if it goes before its first paint this object goes too and the
    // function is not run.
    TAfter_First_Paint(QWidget* window, std::function<void()> then)
        : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        // A filter sees the event before the window does, so at this point nothing is painted yet;
        // the work is therefore queued and not done here. The flag keeps further paints that come
        // before the queued call from queueing it again.
        if (event->type() != QEvent::Paint || queued_) return false;
        queued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Moved into a local so that the function stays alive while it runs, even if this
                // object is destroyed meanwhile, for instance together with the window.
                const std::function<void()> then = std::move(then_);
                deleteLater();
                then();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void()> then_;
    bool queued_ = false;
};

} // namespace
#include "Window_Messages.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>

// The ui may be null; then dialogs get no window from here and no posted messages arrive. The
// tables are filled before the main window and its views receive their pointers to this object, so
// a request from them finds its entry.
TWindows::TWindows(TGlobal& settings, TVector_Container& vectors, TQt_User_Interface* ui)
    : ui_(ui), main_(std::make_unique<TMain>(settings, vectors)) {
    if (ui_) {
        // Dialogs open over the main window and posted notifications come here from now on.
        ui_->set_window(main_.get());
        ui_->set_handler([this](const TPosted_Message& message) { posted(message); });
    }
    register_editors();
    register_windows();
    register_shows();
    register_importers();
    main_->set_requests(this);
    main_->vector_view().set_windows(this);
    main_->vector_choice().set_windows(this);
    main_->workspace().add_observer(this);
    // The plotter is told by name when a vector is removed from the list. Removals that do not
    // come through the list are caught in vectors_changed.
    main_->workspace().vector_list().on_removed = [this](TVector& vector) {
        if (plotter_) plotter_->remove_vector_from_plot(vector.get_name());
    };
}

// Callbacks that capture this object are taken back first from the application and the workspace,
// so that no event or change notice reaches a half-destroyed object.
TWindows::~TWindows() {
    if (key_filter_) qApp->removeEventFilter(key_filter_.get());
    main_->workspace().remove_observer(this);
    main_->workspace().vector_list().on_removed = {};
    // The views go before the workspace whose piece they show.
    plotter_.reset();
    event_list_.reset();
    piano_roll_.reset();
    if (ui_) {
        // The handler captures this object and the ui is not owned here, so it may live on; an
        // empty handler makes it drop what is still posted.
        ui_->set_handler({});
        ui_->set_window(nullptr);
    }
}

void TWindows::start(const std::string& project, bool play) {
    main_->start(project, play);
}

std::unique_ptr<TSplash_Screen> TWindows::show_splash(TGlobal& settings, bool project_named) {
    const std::string music =
        splash_music_file(settings.splash_music(), settings.program_dir(), project_named);
    auto splash = std::make_unique<TSplash_Screen>(music, find_soundfont());
    splash->show();
    // Handles the waiting events at once, so the splash can appear before the caller goes on with
    // work that does not return to the event loop.
    QCoreApplication::processEvents();
    return splash;
}

void TWindows::adopt_splash(std::unique_ptr<TSplash_Screen> splash, bool project_named) {
    splash_ = std::move(splash);
    // The piece named at start begins to play when the main window is first activated: the splash
    // makes way for it then.
    if (project_named)
        main_->installEventFilter(new TEvent_Filter([this](QObject*, QEvent* event) {
            if (event->type() == QEvent::WindowActivate && splash_) splash_->close_splash();
            return false;
        }));
}

// The helper created here belongs to the main window and deletes itself after its one run. Because
// its function is queued behind the first paint, this method returns before the wizard exists.
void TWindows::show_wizard_at_start(bool project_named) {
    // Built once the main window is on screen, so that the window a user waits for is not held up by
    // one that opens over it.
    new TAfter_First_Paint(main_.get(), [this, project_named] {
        wizard().start_up(project_named);
        // The splash stays in front until its music ends.
        if (splash_ && splash_->isVisible()) splash_->raise();
    });
}

// Built on first use and then kept, so later calls return the same wizard with whatever state it
// was left in. The main window must already exist, as it is the parent.
TWizard& TWindows::wizard() {
    if (!wizard_) wizard_ = std::make_unique<TWizard>(main_->workspace(), main_.get());
    return *wizard_;
}

THelp_Window& TWindows::help() {
    if (!help_) help_ = std::make_unique<THelp_Window>(main_->settings().program_dir() + "guide/");
    return *help_;
}

// Help for the window in front, whose object name selects the page. A modal dialog blocks input to
// the other windows, so the shared help window could not be used beside it; such a dialog gets a
// help window of its own as a child, which is deleted on closing.
void TWindows::help_for_active_window() {
    QWidget* front = QApplication::activeModalWidget();
    if (front) {
        auto* own = new THelp_Window(main_->settings().program_dir() + "guide/", front);
        own->setAttribute(Qt::WA_DeleteOnClose);
        own->show_for(front->objectName().toStdString());
        return;
    }
    front = QApplication::activeWindow();
    // When the shared help window is itself in front, or no window is active, an empty name is
    // passed instead of an object name.
    help().show_for(front && front != help_.get() ? front->objectName().toStdString() : std::string());
}

// Takes the first target the link has: a web or mail address goes to the desktop, a help page
// opens in the shared help window, and an item with neither opens the Examples folder under the
// program directory.
void TWindows::open_maker_link(int item) {
    const TGlobal& settings = main_->settings();
    const TMaker_Link link =
        maker_link(static_cast<TMaker_Item>(item), settings.web_address(), settings.support_address());
    if (!link.address.empty())
        QDesktopServices::openUrl(QUrl(QString::fromStdString(link.address)));
    else if (!link.help_page.empty())
        help().show_page(link.help_page);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(settings.program_dir() + "Examples")));
}

// Installed on the application, so it is asked about the events of all its objects on this thread;
// the cheap type test comes first. The cast to QKeyEvent is valid only after that test.
bool TWindows::filter_event(QObject*, QEvent* event) {
    // F1 in a window other than the main one (whose Help menu holds the key) opens that window's page.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) return false;
    QWidget* front = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                       : QApplication::activeWindow();
    // False leaves the key to the main window's menu. Below, true consumes the key press, so it
    // does not open help a second time on its way through other objects.
    if (!front || front == main_.get()) return false;
    help_for_active_window();
    return true;
}

// The main window handles each message first. Song positions then go on to the views that are
// already built: the first value selects the event in the list, the second is the position for the
// piano roll. A position never causes a view to be built.
void TWindows::posted(const TPosted_Message& message) {
    main_->handle_posted(message);
    if (message.message != msg_song_position) return;
    if (event_list_) event_list_->show_event(static_cast<int>(message.first));
    if (piano_roll_) piano_roll_->show_position(static_cast<std::int32_t>(message.second));
}

// ---- the views of the piece ------------------------------------------------------------------------

TPlotter& TWindows::plotter() {
    if (!plotter_) plotter_ = std::make_unique<TPlotter>();
    return *plotter_;
}

TEvent_List_Window& TWindows::event_list() {
    if (!event_list_) event_list_ = std::make_unique<TEvent_List_Window>(main_->workspace().events());
    return *event_list_;
}

// The change notices skip a roll that does not exist, so a new one has to catch up here with the
// current tonica and channel names before its first repaint.
TPiano_Roll_Form& TWindows::piano_roll() {
    if (!piano_roll_) {
        TWorkspace& ws = main_->workspace();
        piano_roll_ = std::make_unique<TPiano_Roll_Form>(ws.events(), &ws.provenance());
        const TWorkspace_Controls& controls = ws.controls();
        // The selection may lie outside the list, and it is used as an index just below. With 12
        // tonicas, 0 to 11 are passed on, while -1 or 12 leave the roll's tonica as it is.
        if (controls.tonica_selection >= 0 &&
            controls.tonica_selection < static_cast<int>(controls.tonicas.size()))
            piano_roll_->set_roll_tonica(controls.tonica_selection,
                                         controls.tonicas[static_cast<size_t>(controls.tonica_selection)]);
        give_roll_channel_names();
        piano_roll_->repaint_roll();
    }
    return *piano_roll_;
}

// Needs an existing piano roll; both callers make sure of it. Channels count from 1 up to and
// including channel_count. One without notes gets an empty name, which also replaces the name it
// had in the previous piece.
void TWindows::give_roll_channel_names() {
    const TMIDI_Composition& piece = main_->workspace().composition();
    for (int c = 1; c <= TMIDI_Composition::channel_count; ++c)
        piano_roll_->set_legend_name(c, piece.channel(c).has_notes() ? piece.channel(c).channel_name() : "");
}

void TWindows::event_list_changed() {
    // The list is refilled only while it is visible. The roll below is brought up to date even
    // when hidden.
    if (event_list_ && event_list_->isVisible()) event_list_->fill_view();
    if (!piano_roll_) return;
    give_roll_channel_names();
    piano_roll_->repaint_roll();
}

// The plotter object is kept and only emptied, so the next plot reuses it. A hidden plotter is
// emptied as well, or it would come back with curves of the old piece.
void TWindows::piece_cleared() {
    if (plotter_ && plotter_->isVisible()) plotter_->close();
    if (plotter_) plotter_->clear_plot();
}

void TWindows::tonica_changed(int pitch_class, const std::string& name) {
    // Without a roll there is nothing to do: piano_roll() reads the current selection from the
    // workspace when it builds one.
    if (piano_roll_) piano_roll_->set_roll_tonica(pitch_class, name);
}

void TWindows::vectors_changed() {
    if (!plotter_) return;
    // A vector may have left the container without passing the vector list (a project read anew).
    TVector_Container& vectors = main_->workspace().vectors();
    // The test compares addresses only and does not look inside the plotted vector, which may
    // already be destroyed. Forgetting has to come before replot, so that drawing does not meet
    // such a pointer.
    plotter_->forget_vectors_unless([&vectors](const TVector* v) {
        for (int i = 0; i < vectors.count(); ++i)
            if (vectors.find_vector_by_index(i) == v) return true;
        return false;
    });
    if (plotter_->isVisible()) plotter_->replot();
}

bool TWindows::composed() {
    TWorkspace& ws = main_->workspace();
    ws.set_regenerate();
    return ws.compose();
}

// ---- what each window needs -----------------------------------------------------------------------

void TWindows::register_editors() {
    register_vector_editors();
}

// Registering builds no window; the functions do that when they run. For the plotter, event list
// and piano roll the argument means show (non-zero) or hide (zero); the other openers here ignore
// it. The application-wide F1 filter is installed here as well.
void TWindows::register_windows() {
    // One entry per window: openers_[TWindow::...] = [this](int argument) { ... };
    // Palette dialogs: vector_makers_[TVector_Window::...] = [this] { return ...; };
    openers_[TWindow::wizard] = [this](int) { wizard().open_wizard(); };
    // The box lives on the stack and exec blocks until it is closed, so nothing has to be kept.
    openers_[TWindow::about] = [this](int) {
        TAbout box(main_->settings(), main_.get());
        box.exec();
    };
    openers_[TWindow::help_contents] = [this](int) { help_for_active_window(); };
    openers_[TWindow::help_search] = [this](int) { help().show_search(); };
    openers_[TWindow::help_how_to] = [this](int) { help().show_how_to(); };
    // These three entries differ only in the item they pass on. The capture copies item by value,
    // as each function outlives the loop round that made it.
    for (auto [window, item] : {std::pair{TWindow::home_page, TMaker_Item::home_page},
                                std::pair{TWindow::technical_support, TMaker_Item::technical_support},
                                std::pair{TWindow::other_examples, TMaker_Item::other_examples}})
        openers_[window] = [this, item = item](int) { open_maker_link(static_cast<int>(item)); };
    key_filter_ = std::make_unique<TEvent_Filter>(
        [this](QObject* watched, QEvent* event) { return filter_event(watched, event); });
    qApp->installEventFilter(key_filter_.get());
    // Showing goes through plotter(), which builds the window if needed; hiding tests the pointer,
    // so that no plotter is built just to be closed. The event list and piano roll below follow
    // the same pattern.
    openers_[TWindow::plotter] = [this](int on) {
        if (on)
            plotter().add_vector_to_plot(nullptr);
        else if (plotter_)
            plotter_->close();
    };
    openers_[TWindow::event_list] = [this](int on) {
        if (!on) {
            if (event_list_) event_list_->hide();
            return;
        }
        event_list().show();
        event_list().raise();
    };
    openers_[TWindow::piano_roll] = [this](int on) {
        if (!on) {
            if (piano_roll_) piano_roll_->hide();
            return;
        }
        piano_roll().show();
        piano_roll().raise();
    };
    // Adds the null entry first, as the opener does, then the vectors in the order given, and
    // replots once after the last. This path does not pass through the opener, and the menu is
    // told here that the plotter is showing.
    plot_ = [this](const std::vector<TVector*>& vectors) {
        TPlotter& window = plotter();
        window.add_vector_to_plot(nullptr);
        for (TVector* vector : vectors)
            window.add_vector_to_plot(vector);
        window.replot();
        main_->menu().window_shown(TWindow::plotter);
    };
    openers_[TWindow::export_file] = [this](int) {
        TExport_Dialog dialog(main_->workspace(), next_export(), main_.get());
        // Only an accepted export is remembered; a cancelled one leaves the next proposal
        // unchanged.
        if (dialog.exec() == QDialog::Accepted) last_export_ = dialog.exported();
    };
    register_music_windows();
}

// Proposes a path from the last export, the project's file name and the last used folder. The
// export dialog and its screenshot entry both start from it.
std::string TWindows::next_export() const {
    TWorkspace& ws = main_->workspace();
    return next_export_path(last_export_, ws.file_name(), ws.settings().last_dir());
}

// Each entry takes the text after the colon and returns the widget to show, or null when it
// cannot; show_window does the showing and raising. Since the widget is used after the function
// returns, it must be held by a member or own itself, not sit on the stack.
void TWindows::register_shows() {
    shows_["main"] = [this](const std::string&) -> QWidget* { return main_.get(); };
    // The editor of the first vector, or of the vector named after the colon.
    shows_["editor"] = [this](const std::string& name) -> QWidget* {
        TVector_Container& vectors = main_->workspace().vectors();
        // With no name the first vector is taken. An unknown name or a project without vectors
        // ends in null, which show_window reports as an error.
        TVector* vector = name.empty() ? vectors.find_vector_by_index(0) : vectors.find_vector_by_name(name);
        if (!vector) return nullptr;
        try {
            // Held in editor_, so the widget stays alive after this function returns; the next
            // editor shown replaces it. If making one throws, the entry returns null.
            editor_ = make_vector_editor(*vector, main_.get());
        } catch (const std::exception&) {
            return nullptr;
        }
        // A picture of an editor tells more with its preview drawn.
        if (auto* frame = qobject_cast<TVector_Editor_Frame*>(editor_.get()); frame && frame->preview_button())
            frame->preview_button()->click();
        return editor_.get();
    };
    // wizard, wizard:vlt, wizard:other, wizard:track, wizard:step2, wizard:step3
    shows_["wizard"] = [this](const std::string& page) -> QWidget* {
        TWizard& w = wizard();
        w.open_wizard();
        // Any page name other than "vlt" and "other" takes the path of creating a track, so
        // "step2" and "step3" do as well.
        const TWizard_Choice choice = page == "vlt"     ? TWizard_Choice::play_vlt
                                      : page == "other" ? TWizard_Choice::play_other
                                                        : TWizard_Choice::create_track;
        // The number of times Next is clicked: "wizard" alone stays on the opening page with 0,
        // "vlt", "other" and "track" click once, "step2" twice and "step3" three times.
        const int nexts = page.empty() ? 0 : page == "step2" ? 2 : page == "step3" ? 3 : 1;
        w.radio(choice)->setChecked(true);
        for (int i = 0; i < nexts; ++i) {
            // Step 2 needs a vector before Next: the palette's first generator makes one.
            if (w.flow().page() == TWizard_Page::create_2 && !w.flow().next_enabled())
                w.palette().click("Chip fractal");
            w.button_next()->click();
        }
        // The loop checks for a missing vector only before a click, so step 2 reached by the last
        // click is not covered there. This gives "wizard:step2" its vector too.
        if (w.flow().page() == TWizard_Page::create_2 && !w.flow().next_enabled()) w.palette().click("Chip fractal");
        return &w;
    };
    // about, about:credits
    shows_["about"] = [this](const std::string& argument) -> QWidget* {
        about_shown_ = std::make_unique<TAbout>(main_->settings(), main_.get());
        // Must not be modal: the box is shown with show() and kept in a member, unlike the one the
        // menu opens with exec.
        about_shown_->setModal(false);
        if (argument == "credits") about_shown_->toggle_credits();
        return about_shown_.get();
    };
    shows_["splash"] = [this](const std::string&) -> QWidget* {
        // Takes the place of any splash held so far, which is destroyed by the assignment.
        splash_ = std::make_unique<TSplash_Screen>("", "");
        return splash_.get();
    };
    // help, help:PAGE (the file name without ".md")
    shows_["help"] = [this](const std::string& page) -> QWidget* {
        // "help:editors" asks for "editors.md"; "help" alone opens the index page. The call to
        // help() also makes sure that help_ exists before it is returned below.
        help().show_page(page.empty() ? help_index_page : page + ".md");
        return help_.get();
    };
    shows_["plotter"] = [this](const std::string&) -> QWidget* {
        TVector_Container& vectors = main_->workspace().vectors();
        std::vector<TVector*> all;
        for (int i = 0; i < vectors.count(); ++i)
            all.push_back(vectors.find_vector_by_index(i));
        // Passes the vectors in container order through the same path as an ordinary plot, which
        // also builds the plotter returned below.
        plot(all);
        return plotter_.get();
    };
    shows_["event-list"] = [this](const std::string&) -> QWidget* {
        // Composes first so that the list has the project's events to show. The result is not
        // looked at: the window opens either way. The piano roll entry does the same.
        composed();
        open(TWindow::event_list, 1);
        return event_list_.get();
    };
    shows_["piano-roll"] = [this](const std::string&) -> QWidget* {
        composed();
        open(TWindow::piano_roll, 1);
        return piano_roll_.get();
    };
    shows_["export"] = [this](const std::string&) -> QWidget* {
        // Only displayed, not run with exec, so the call does not block and last_export_ stays as
        // it was.
        shown_dialog_ = std::make_unique<TExport_Dialog>(main_->workspace(), next_export(), main_.get());
        return shown_dialog_.get();
    };
    register_music_shows();
}

namespace {

// A dialog's data vector as the palette adds it.
std::unique_ptr<TVector> as_vector(std::unique_ptr<TData_Vector> vector) {
    return vector;
}

// A list of derived pointers does not convert to a list of base pointers, so the elements are
// moved across one by one, in the same order.
std::vector<std::unique_ptr<TVector>> as_vectors(std::vector<std::unique_ptr<TData_Vector>> made) {
    std::vector<std::unique_ptr<TVector>> vectors;
    for (auto& vector : made)
        vectors.push_back(std::move(vector));
    return vectors;
}

// The converter window is shown while it works and closed once its vectors are handed over.
std::vector<std::unique_ptr<TVector>> convert_picture(QWidget* parent, const std::string& path) {
    TBitmap_Form form(parent);
    try {
        // An empty path stands for the clipboard, both here and in the error report.
        if (path.empty())
            form.load_image(QGuiApplication::clipboard()->image());
        else
            form.load_file(path);
        // Shown only after loading has succeeded, so a picture that cannot be read brings up the
        // error report without the converter window flashing by.
        form.show();
        return as_vectors(form.convert());
    } catch (const std::exception& error) {
        report_insert_error(path.empty() ? "clipboard" : path, error);
        return {};
    }
}

} // namespace

// Fills two tables. vector_makers_ holds dialogs that give one vector, or null when cancelled;
// vectors_makers_ holds importers that take a path and give a list, empty when cancelled or
// failed. The caller owns what they return. The transform dialog and the --show entries for these
// dialogs are set up here too.
void TWindows::register_importers() {
    QWidget* parent = main_.get();
    vector_makers_[TVector_Window::insert_text] = [parent]() -> std::unique_ptr<TVector> {
        // The dialog ends with this function, so its vector is moved out before that. The next
        // three makers work the same way.
        TInsert_Text_Dialog dialog({}, parent);
        return dialog.exec() == QDialog::Accepted ? as_vector(dialog.vector()) : nullptr;
    };
    vector_makers_[TVector_Window::paste_text] = [parent]() -> std::unique_ptr<TVector> {
        // The clipboard is read when the command runs, not when it is registered.
        TInsert_Text_Dialog dialog(QGuiApplication::clipboard()->text(), parent);
        return dialog.exec() == QDialog::Accepted ? as_vector(dialog.vector()) : nullptr;
    };
    vector_makers_[TVector_Window::insert_function] = [parent]() -> std::unique_ptr<TVector> {
        TInsert_function_Dialog dialog(parent);
        return dialog.exec() == QDialog::Accepted ? as_vector(dialog.vector()) : nullptr;
    };
    vector_makers_[TVector_Window::generate_numbers] = [parent]() -> std::unique_ptr<TVector> {
        TNumgen dialog(parent);
        return dialog.exec() == QDialog::Accepted ? as_vector(dialog.take_result()) : nullptr;
    };
    vectors_makers_[TVector_Window::paste_bitmap] = [parent](const std::string&) {
        return convert_picture(parent, {});
    };
    vectors_makers_[TVector_Window::image_file] = [parent](const std::string& path) {
        return convert_picture(parent, path);
    };
    vectors_makers_[TVector_Window::csv_file] = [parent](const std::string& path) {
        std::vector<std::unique_ptr<TVector>> vectors;
        // The dialog is constructed inside the try block because it is given the file there; a
        // failure is reported and leaves the list empty, as cancelling does.
        try {
            TCsv_Import_Dialog dialog(path, parent);
            if (dialog.exec() == QDialog::Accepted) vectors.push_back(as_vector(dialog.take_result()));
        } catch (const std::exception& error) {
            report_insert_error(path, error);
        }
        return vectors;
    };
    transform_ = [this](TVector& vector) {
        TTransform_Dialog dialog(main_->workspace().vectors(), &vector, main_.get());
        dialog.exec();
    };

    // --show names: each dialog as it opens, over the project's vectors where it needs some.
    shows_["transform"] = [this](const std::string&) -> QWidget* {
        TVector_Container& vectors = main_->workspace().vectors();
        // Created with new, unlike the dialogs run with exec above, because it has to outlive this
        // function; it deletes itself when closed. A project without vectors passes null for the
        // selected one.
        auto* dialog = new TTransform_Dialog(
            vectors, vectors.count() ? vectors.find_vector_by_index(0) : nullptr, main_.get());
        dialog->functions()->setCurrentRow(0);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        return dialog;
    };
    shows_["text"] = [this](const std::string&) -> QWidget* {
        auto* dialog = new TInsert_Text_Dialog("Numbers are music, and so are letters.", main_.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        return dialog;
    };
    shows_["function"] = [this](const std::string&) -> QWidget* {
        auto* dialog = new TInsert_function_Dialog(main_.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        return dialog;
    };
    shows_["numgen"] = [this](const std::string& argument) -> QWidget* {
        auto* dialog = new TNumgen(main_.get());
        // An argument other than "brown" or "white" leaves the dialog's own default noise setting.
        if (argument == "brown") dialog->noise_button(TNoise_Mode::brown)->setChecked(true);
        if (argument == "white") dialog->noise_button(TNoise_Mode::white)->setChecked(true);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        return dialog;
    };
    // "image:PICTURE" shows the converter on a picture, halfway through its work.
    shows_["image"] = [this](const std::string& argument) -> QWidget* {
        if (argument.empty()) return nullptr;
        auto* form = new TBitmap_Form(main_.get());
        form->setAttribute(Qt::WA_DeleteOnClose);
        try {
            form->load_file(argument);
        } catch (const std::exception&) {
            // Deleted by hand, as a form that was never shown is not closed and so would stay
            // until the main window goes.
            delete form;
            return nullptr;
        }
        // The half-done state is only set on the labels and the bar; no conversion is started.
        form->phase()->setText("Scanning");
        form->progress()->setValue(50);
        return form;
    };
    // "csv:FILE" shows the column dialog on a spreadsheet file.
    shows_["csv"] = [this](const std::string& argument) -> QWidget* {
        try {
            auto* dialog = new TCsv_Import_Dialog(argument, main_.get());
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            return dialog;
        } catch (const std::exception&) {
            return nullptr;
        }
    };
}

// ---- requests ----------------------------------------------------------------------------------------

bool TWindows::offers(TWindow window) const {
    return openers_.count(window) > 0;
}

// A window without an entry is ignored silently; offers() tells beforehand whether there is one.
void TWindows::open(TWindow window, int argument) {
    if (auto found = openers_.find(window); found != openers_.end()) found->second(argument);
}

// Transform and plotter are held as single functions outside the tables, so they are tested on
// their own. Any other window counts as offered when either table has it.
bool TWindows::offers(TVector_Window window) const {
    switch (window) {
    case TVector_Window::transform:
        return static_cast<bool>(transform_);
    case TVector_Window::plotter:
        return static_cast<bool>(plot_);
    default:
        return vector_makers_.count(window) > 0 || vectors_makers_.count(window) > 0;
    }
}

// Null means either that there is no such maker or that the user cancelled.
std::unique_ptr<TVector> TWindows::make_vector(TVector_Window window) {
    auto found = vector_makers_.find(window);
    return found == vector_makers_.end() ? nullptr : found->second();
}

std::vector<std::unique_ptr<TVector>> TWindows::make_vectors(TVector_Window window, const std::string& path) {
    if (auto found = vectors_makers_.find(window); found != vectors_makers_.end()) return found->second(path);
    // Falls back to the base class for windows without an entry of their own. The qualified name
    // is needed: a plain call would come back to this method and recurse without end.
    return TVector_Windows::make_vectors(window, path);
}

void TWindows::transform(TVector& vector) {
    if (transform_) transform_(vector);
}

void TWindows::plot(const std::vector<TVector*>& vectors) {
    if (plot_) plot_(vectors);
}

// ---- screenshots -------------------------------------------------------------------------------------

QWidget* TWindows::show_window(const std::string& spec, std::string& error) {
    const auto colon = spec.find(':');
    const std::string name = spec.substr(0, colon);
    const std::string argument = colon == std::string::npos ? std::string() : spec.substr(colon + 1);
    auto found = shows_.find(name);
    if (found == shows_.end()) {
        error = "no window named \"" + name + "\"";
        return nullptr;
    }
    QWidget* widget = found->second(argument);
    if (!widget) {
        error = "cannot show \"" + spec + "\"";
        return nullptr;
    }
    widget->show();
    widget->raise();
    return widget;
}

// Lists the bare names, without arguments: "wizard" appears once for all its pages.
std::vector<std::string> TWindows::show_names() const {
    std::vector<std::string> names;
    for (const auto& [name, show] : shows_)
        names.push_back(name);
    return names;
}
