#include "Windows.h"

#include "Bitmap_Form.h"
#include "Csv_Import_Dialog.h"
#include "Data_Importers.h"
#include "Data_Vector.h"
#include "Event_List_Window.h"
#include "Insert_Text_Dialog.h"
#include "Insert_function_Dialog.h"
#include "Main_Menu.h"
#include "Numgen.h"
#include "Piano_Roll_Form.h"
#include "Qt_User_Interface.h"
#include "Transform_Dialog.h"
#include "Vector_Choice.h"
#include "Vector_Plotter.h"
#include "Vector_View.h"
#include "Window_Messages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>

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
    main_->workspace().vector_list().on_removed = [this](TVector& vector) {
        if (plotter_) plotter_->remove_vector_from_plot(vector.get_name());
    };
}

TWindows::~TWindows() {
    main_->workspace().remove_observer(this);
    main_->workspace().vector_list().on_removed = {};
    // The views go before the workspace whose piece they show.
    plotter_.reset();
    event_list_.reset();
    piano_roll_.reset();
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

TPiano_Roll_Form& TWindows::piano_roll() {
    if (!piano_roll_) {
        TWorkspace& ws = main_->workspace();
        piano_roll_ = std::make_unique<TPiano_Roll_Form>(ws.events(), &ws.provenance());
        const TWorkspace_Controls& controls = ws.controls();
        if (controls.tonica_selection >= 0 &&
            controls.tonica_selection < static_cast<int>(controls.tonicas.size()))
            piano_roll_->set_roll_tonica(controls.tonica_selection,
                                         controls.tonicas[static_cast<size_t>(controls.tonica_selection)]);
        give_roll_channel_names();
        piano_roll_->repaint_roll();
    }
    return *piano_roll_;
}

void TWindows::give_roll_channel_names() {
    const TMIDI_Composition& piece = main_->workspace().composition();
    for (int c = 1; c <= TMIDI_Composition::channel_count; ++c)
        piano_roll_->set_legend_name(c, piece.channel(c).has_notes() ? piece.channel(c).channel_name() : "");
}

void TWindows::event_list_changed() {
    if (event_list_ && event_list_->isVisible()) event_list_->fill_view();
    if (!piano_roll_) return;
    give_roll_channel_names();
    piano_roll_->repaint_roll();
}

void TWindows::piece_cleared() {
    if (plotter_ && plotter_->isVisible()) plotter_->close();
    if (plotter_) plotter_->clear_plot();
}

void TWindows::tonica_changed(int pitch_class, const std::string& name) {
    if (piano_roll_) piano_roll_->set_roll_tonica(pitch_class, name);
}

void TWindows::vectors_changed() {
    if (!plotter_) return;
    // A vector may have left the container without passing the vector list (a project read anew).
    TVector_Container& vectors = main_->workspace().vectors();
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
    // One line per vector family: register_vector_editor(type word, the family's dialog).
}

void TWindows::register_windows() {
    // One entry per window: openers_[TWindow::...] = [this](int argument) { ... };
    // Palette dialogs: vector_makers_[TVector_Window::...] = [this] { return ...; };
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
    plot_ = [this](const std::vector<TVector*>& vectors) {
        TPlotter& window = plotter();
        window.add_vector_to_plot(nullptr);
        for (TVector* vector : vectors)
            window.add_vector_to_plot(vector);
        window.replot();
        main_->menu().window_shown(TWindow::plotter);
    };
}

void TWindows::register_shows() {
    shows_["main"] = [this](const std::string&) -> QWidget* { return main_.get(); };
    shows_["plotter"] = [this](const std::string&) -> QWidget* {
        TVector_Container& vectors = main_->workspace().vectors();
        std::vector<TVector*> all;
        for (int i = 0; i < vectors.count(); ++i)
            all.push_back(vectors.find_vector_by_index(i));
        plot(all);
        return plotter_.get();
    };
    shows_["event-list"] = [this](const std::string&) -> QWidget* {
        composed();
        open(TWindow::event_list, 1);
        return event_list_.get();
    };
    shows_["piano-roll"] = [this](const std::string&) -> QWidget* {
        composed();
        open(TWindow::piano_roll, 1);
        return piano_roll_.get();
    };
}

namespace {

// A dialog's data vector as the palette adds it.
std::unique_ptr<TVector> as_vector(std::unique_ptr<TData_Vector> vector) {
    return vector;
}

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
        if (path.empty())
            form.load_image(QGuiApplication::clipboard()->image());
        else
            form.load_file(path);
        form.show();
        return as_vectors(form.convert());
    } catch (const std::exception& error) {
        report_insert_error(path.empty() ? "clipboard" : path, error);
        return {};
    }
}

} // namespace

void TWindows::register_importers() {
    QWidget* parent = main_.get();
    vector_makers_[TVector_Window::insert_text] = [parent]() -> std::unique_ptr<TVector> {
        TInsert_Text_Dialog dialog({}, parent);
        return dialog.exec() == QDialog::Accepted ? as_vector(dialog.vector()) : nullptr;
    };
    vector_makers_[TVector_Window::paste_text] = [parent]() -> std::unique_ptr<TVector> {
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
            delete form;
            return nullptr;
        }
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
        return vector_makers_.count(window) > 0 || vectors_makers_.count(window) > 0;
    }
}

std::unique_ptr<TVector> TWindows::make_vector(TVector_Window window) {
    auto found = vector_makers_.find(window);
    return found == vector_makers_.end() ? nullptr : found->second();
}

std::vector<std::unique_ptr<TVector>> TWindows::make_vectors(TVector_Window window, const std::string& path) {
    if (auto found = vectors_makers_.find(window); found != vectors_makers_.end()) return found->second(path);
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

std::vector<std::string> TWindows::show_names() const {
    std::vector<std::string> names;
    for (const auto& [name, show] : shows_)
        names.push_back(name);
    return names;
}
