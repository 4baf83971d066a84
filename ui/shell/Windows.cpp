#include "Windows.h"

#include "Qt_User_Interface.h"
#include "Vector_Choice.h"
#include "Vector_Editor_Registry.h"
#include "Vector_View.h"

#include <QAbstractButton>
#include <QDialog>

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
    if (ui_) {
        ui_->set_handler({});
        ui_->set_window(nullptr);
    }
}

void TWindows::start(const std::string& project, bool play) {
    main_->start(project, play);
}

void TWindows::posted(const TPosted_Message& message) {
    main_->handle_posted(message);
}

// ---- what each window needs -----------------------------------------------------------------------

void TWindows::register_editors() {
    register_vector_editors();
}

void TWindows::register_windows() {
    // One entry per window: openers_[TWindow::...] = [this](int argument) { ... };
    // Palette dialogs: vector_makers_[TVector_Window::...] = [this] { return ...; };
}

void TWindows::register_shows() {
    shows_["main"] = [this](const std::string&) -> QWidget* { return main_.get(); };
    // The editor of the first vector, or of the vector named after the colon.
    shows_["editor"] = [this](const std::string& name) -> QWidget* {
        TVector_Container& vectors = main_->workspace().vectors();
        TVector* vector = name.empty() ? vectors.find_vector_by_index(0) : vectors.find_vector_by_name(name);
        if (!vector) return nullptr;
        try {
            editor_ = make_vector_editor(*vector, main_.get());
        } catch (const std::exception&) {
            return nullptr;
        }
        // A picture of an editor tells more with its preview drawn.
        if (auto* preview = editor_ ? editor_->findChild<QAbstractButton*>("Button_Preview") : nullptr)
            preview->click();
        return editor_.get();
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
