#include "Windows.h"

#include "About_Box.h"
#include "Help_Window.h"
#include "Maker_Links.h"
#include "Qt_User_Interface.h"
#include "Splash.h"
#include "Splash_Music.h"
#include "Vector_Choice.h"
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
    bool eventFilter(QObject* watched, QEvent* event) override { return filter_(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> filter_;
};

} // namespace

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
    main_->set_requests(this);
    main_->vector_view().set_windows(this);
    main_->vector_choice().set_windows(this);
}

TWindows::~TWindows() {
    if (key_filter_) qApp->removeEventFilter(key_filter_.get());
    if (ui_) {
        ui_->set_handler({});
        ui_->set_window(nullptr);
    }
}

void TWindows::start(const std::string& project, bool play) {
    main_->start(project, play);
}

void TWindows::show_splash(bool project_named) {
    TGlobal& settings = main_->settings();
    const std::string music = splash_music_file(settings.splash_music(), settings.program_dir(), project_named);
    splash_ = std::make_unique<TSplash_Screen>(music, find_soundfont(soundfont_setting()));
    splash_->show();
    QCoreApplication::processEvents();
    // The piece named at start begins to play when the main window is first activated: the splash
    // makes way for it then.
    if (project_named)
        main_->installEventFilter(new TEvent_Filter([this](QObject*, QEvent* event) {
            if (event->type() == QEvent::WindowActivate && splash_) splash_->close_splash();
            return false;
        }));
}

void TWindows::show_wizard_at_start(bool project_named) {
    wizard().start_up(project_named);
}

TWizard& TWindows::wizard() {
    if (!wizard_) wizard_ = std::make_unique<TWizard>(main_->workspace(), main_.get());
    return *wizard_;
}

THelp_Window& TWindows::help() {
    if (!help_) help_ = std::make_unique<THelp_Window>(main_->settings().program_dir() + "guide/");
    return *help_;
}

void TWindows::help_for_active_window() {
    QWidget* front = QApplication::activeModalWidget();
    if (front) {
        auto* own = new THelp_Window(main_->settings().program_dir() + "guide/", front);
        own->setAttribute(Qt::WA_DeleteOnClose);
        own->show_for(front->objectName().toStdString());
        return;
    }
    front = QApplication::activeWindow();
    help().show_for(front && front != help_.get() ? front->objectName().toStdString() : std::string());
}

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

bool TWindows::filter_event(QObject*, QEvent* event) {
    // F1 in a window other than the main one (whose Help menu holds the key) opens that window's page.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) return false;
    QWidget* front = QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                       : QApplication::activeWindow();
    if (!front || front == main_.get()) return false;
    help_for_active_window();
    return true;
}

void TWindows::posted(const TPosted_Message& message) {
    main_->handle_posted(message);
}

// ---- what each window needs -----------------------------------------------------------------------

void TWindows::register_editors() {
    // One line per vector family: register_vector_editor(type word, the family's dialog).
}

void TWindows::register_windows() {
    // One entry per window: openers_[TWindow::...] = [this](int argument) { ... };
    // Palette dialogs: vector_makers_[TVector_Window::...] = [this] { return ...; };
    openers_[TWindow::wizard] = [this](int) { wizard().open_wizard(); };
    openers_[TWindow::about] = [this](int) {
        TAbout box(main_->settings(), main_.get());
        box.exec();
    };
    openers_[TWindow::help_contents] = [this](int) { help_for_active_window(); };
    openers_[TWindow::help_search] = [this](int) { help().show_search(); };
    openers_[TWindow::help_how_to] = [this](int) { help().show_how_to(); };
    for (auto [window, item] : {std::pair{TWindow::home_page, TMaker_Item::home_page},
                                std::pair{TWindow::technical_support, TMaker_Item::technical_support},
                                std::pair{TWindow::other_examples, TMaker_Item::other_examples}})
        openers_[window] = [this, item = item](int) { open_maker_link(static_cast<int>(item)); };
    key_filter_ = std::make_unique<TEvent_Filter>(
        [this](QObject* watched, QEvent* event) { return filter_event(watched, event); });
    qApp->installEventFilter(key_filter_.get());
}

void TWindows::register_shows() {
    shows_["main"] = [this](const std::string&) -> QWidget* { return main_.get(); };
    // wizard, wizard:vlt, wizard:other, wizard:track, wizard:step2, wizard:step3
    shows_["wizard"] = [this](const std::string& page) -> QWidget* {
        TWizard& w = wizard();
        w.open_wizard();
        const TWizard_Choice choice = page == "vlt"     ? TWizard_Choice::play_vlt
                                      : page == "other" ? TWizard_Choice::play_other
                                                        : TWizard_Choice::create_track;
        const int nexts = page.empty() ? 0 : page == "step2" ? 2 : page == "step3" ? 3 : 1;
        w.radio(choice)->setChecked(true);
        for (int i = 0; i < nexts; ++i) {
            // Step 2 needs a vector before Next: the palette's first generator makes one.
            if (w.flow().page() == TWizard_Page::create_2 && !w.flow().next_enabled())
                w.palette().click("Chip fractal");
            w.button_next()->click();
        }
        if (w.flow().page() == TWizard_Page::create_2 && !w.flow().next_enabled()) w.palette().click("Chip fractal");
        return &w;
    };
    // about, about:credits
    shows_["about"] = [this](const std::string& argument) -> QWidget* {
        about_shown_ = std::make_unique<TAbout>(main_->settings(), main_.get());
        about_shown_->setModal(false);
        if (argument == "credits") about_shown_->toggle_credits();
        return about_shown_.get();
    };
    shows_["splash"] = [this](const std::string&) -> QWidget* {
        splash_ = std::make_unique<TSplash_Screen>("", "");
        return splash_.get();
    };
    // help, help:PAGE (the file name without ".md")
    shows_["help"] = [this](const std::string& page) -> QWidget* {
        help().show_page(page.empty() ? help_index_page : page + ".md");
        return help_.get();
    };
}

// ---- requests ----------------------------------------------------------------------------------------

bool TWindows::offers(TWindow window) const {
    return openers_.count(window) > 0;
}

void TWindows::open(TWindow window, int argument) {
    if (auto found = openers_.find(window); found != openers_.end()) found->second(argument);
}

bool TWindows::offers(TVector_Window window) const {
    switch (window) {
    case TVector_Window::transform:
        return static_cast<bool>(transform_);
    case TVector_Window::plotter:
        return static_cast<bool>(plot_);
    default:
        return vector_makers_.count(window) > 0;
    }
}

std::unique_ptr<TVector> TWindows::make_vector(TVector_Window window) {
    auto found = vector_makers_.find(window);
    return found == vector_makers_.end() ? nullptr : found->second();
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

std::vector<std::string> TWindows::show_names() const {
    std::vector<std::string> names;
    for (const auto& [name, show] : shows_)
        names.push_back(name);
    return names;
}
