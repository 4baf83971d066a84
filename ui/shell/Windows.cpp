#include "Windows.h"

#include "Bitmap_Form.h"
#include "Csv_Import_Dialog.h"
#include "Data_Importers.h"
#include "Data_Vector.h"
#include "Insert_Text_Dialog.h"
#include "Insert_function_Dialog.h"
#include "Numgen.h"
#include "Qt_User_Interface.h"
#include "Transform_Dialog.h"
#include "Vector_Choice.h"
#include "Vector_Editor_Registry.h"
#include "Vector_View.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDialog>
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
