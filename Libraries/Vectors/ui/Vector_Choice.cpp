#include "Vector_Choice.h"

#include "Data_Editor.h"
#include "Data_Importers.h"
#include "Image_Pixel_Source.h"
#include "Lazy_Picture.h"
#include "Palette_Pictures.h"
#include "Qt_Canvas.h"
#include "Random.h"
#include "User_Interface.h"
#include "Vector_Editors.h"
#include "Vector_Info.h"
#include "Vector_Kinds.h"
#include "Vector_Lindenmayer.h"
#include "Vector_View.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QToolButton>
#include <atomic>

namespace {

// Has to equal the page text in the table, since palette_picture() compares with it to decide
// between samples and drawn pictures.
const char* const first_page = "1D Fractals";
// Pairs of label and pattern separated by bars; several patterns of one pair are separated by
// semicolons.
const char* const file_types =
    "Text files (*.txt)|*.txt|Bitmaps (*.bmp)|*.bmp|Numbers (*.prn)|*.prn|Lindenmayer files (*.l)|*.l|"
    "Spreadsheets (*.csv *.tsv)|*.csv;*.tsv";

// Hints of the buttons that do more than create a kind with its palette size.
const char* const hint_user = "Insert User defined Fractal";
const char* const hint_numbers = "Insert Numbers";
const char* const hint_pi = "Insert Decimals of Pi";
const char* const hint_e = "Insert Decimals of E";
const char* const hint_file = "Insert from File";
const char* const hint_lindenmayer = "Insert Lindenmayer Fractal";

// Qt keeps override cursors on a stack, so each set needs one restore. Tying the pair to a scope
// keeps it balanced on early returns and exceptions.
class TBusy_Cursor {
public:
    TBusy_Cursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusy_Cursor() { QApplication::restoreOverrideCursor(); }
};

// Compares the text, not the pointers. The hint serves as the key of a button, because several
// entries share the type word "Data".
bool is(const TPalette_Button& entry, const char* hint) {
    return std::string(entry.hint) == hint;
}

// Samples are drawn while a page is being shown or painted, and large ones let the window breathe
// now and then; handling input there could paint the same buttons again inside their own paint.
// Everything but that goes on to the program's interface. It is never destroyed: the player's timer
// thread may be posting through it when the drawing ends.
class TNo_Events_Interface : public TUser_Interface {
public:
    static TNo_Events_Interface& instance() {
        static TNo_Events_Interface* shared = new TNo_Events_Interface;
        return *shared;
    }
    // Has to be called before this interface is installed: until then inner_ is null and inner()
    // would dereference it.
    void forward_to(TUser_Interface& ui) { inner_.store(&ui); }

    void show_message(const std::string& text) override { inner().show_message(text); }
    TAnswer ask(const std::string& text, TButtons buttons, TAnswer safe_answer) override {
        return inner().ask(text, buttons, safe_answer);
    }
    std::optional<std::string> input_box(const std::string& caption, const std::string& prompt,
                                         const std::string& default_text) override {
        return inner().input_box(caption, prompt, default_text);
    }
    std::optional<std::string> choose_file_to_open(const std::string& caption, const std::string& filter,
                                                   const std::string& folder) override {
        return inner().choose_file_to_open(caption, filter, folder);
    }
    std::optional<std::string> choose_file_to_save(const std::string& caption, const std::string& filter,
                                                   const std::string& folder,
                                                   const std::string& default_name) override {
        return inner().choose_file_to_save(caption, filter, folder, default_name);
    }
    void process_events() override {}
    void post_message(int message, std::intptr_t first, std::intptr_t second) override {
        inner().post_message(message, first, second);
    }

private:
    TUser_Interface& inner() { return *inner_.load(); }

    // Atomic because the drawing code sets it while another thread may be reading it in
    // post_message().
    std::atomic<TUser_Interface*> inner_{nullptr};
};

// Puts the event-free interface in place for one scope. Only the outermost guard installs and
// restores; a nested one leaves installed_ false and does nothing.
class TWithout_Events {
public:
    TWithout_Events() {
        // Without this test a nested guard would make the interface forward to itself, and the
        // next forwarded call would never end.
        if (&user_interface() == &TNo_Events_Interface::instance()) return;
        // The target is set first, so a call arriving right after the installation already finds
        // it.
        TNo_Events_Interface::instance().forward_to(user_interface());
        previous_ = install_user_interface(&TNo_Events_Interface::instance());
        installed_ = true;
    }
    ~TWithout_Events() {
        if (installed_) install_user_interface(previous_);
    }
    // A copy would restore the previous interface a second time, possibly while the other guard is
    // still in use.
    TWithout_Events(const TWithout_Events&) = delete;
    TWithout_Events& operator=(const TWithout_Events&) = delete;

private:
    TUser_Interface* previous_ = nullptr;
    bool installed_ = false;
};

// A sample of the kind drawn as its picture: how the first page shows what each button makes, and
// how the generator pages get pictures that look like their kinds.
QPixmap sample_picture(const TPalette_Button& entry, int edge, qreal ratio, int sample_size,
                       std::uint32_t& sample_random_state) {
    // Samples that draw random numbers (Julia IIM) continue the palette's own sequence, so a picture
    // does not depend on which pages were looked at first nor moves the numbers of the user's next
    // random vector.
    struct TSwap_Random_State {
        // A reference to the caller's state, so that the advanced sequence is handed back when the
        // swap ends.
        std::uint32_t& samples;
        // Initialised before the constructor's body runs, so it holds the program's state from
        // before random_set_state() replaces it.
        std::uint32_t program = random_state();
        explicit TSwap_Random_State(std::uint32_t& state) : samples(state) { random_set_state(samples); }
        ~TSwap_Random_State() {
            // The samples' state must be read before the program's is put back; in the other order
            // the palette would take over the program's sequence.
            samples = random_state();
            random_set_state(program);
        }
    } swap(sample_random_state);
    // Destroyed before swap, and after the sample, which lives inside the try block. Both guards
    // therefore also cover the sample's destruction and are undone when an exception is caught.
    TWithout_Events no_events;
    try {
        std::unique_ptr<TVector> sample;
        if (is(entry, hint_lindenmayer))
            sample = make_palette_lindenmayer();
        else
            sample = create_vector(entry.type_word, sample_size);
        if (!sample) return {};
        sample->update();
        return vector_picture(*sample, edge, ratio);
    } catch (const std::exception&) {
        // A sample that fails costs only its picture: the caller gets an empty pixmap and the
        // button can still be built.
        return {};
    }
}

} // namespace

// The table is built on the first call and lives until the program ends, which lets build() keep
// references and pointers to its entries. Entries of one page must stay next to each other,
// because build() opens a new tab whenever the page text changes. Hints must be unique, as buttons
// are looked up by them.
const std::vector<TPalette_Button>& palette_buttons() {
    static const std::vector<TPalette_Button> table = {
        {"1D Fractals", "Uniform noise", "Uniform Noise", ""},
        {"1D Fractals", "White noise (uniform)", "White Noise", ""},
        {"1D Fractals", "Brown noise (Gaussian)", "Brown Noise", ""},
        {"1D Fractals", "Fractional brownian motion", "fBM", ""},
        {"1D Fractals", "Logistic function", "Logistic", ""},
        {"1D Fractals", "Fibonacci numbers", "Fibonacci 1D", ""},
        {"Dynamic Systems", "Chip fractal", "Chip", "BM_DS_CHIP"},
        {"Dynamic Systems", "Gingerbreadman fractal", "Gingerbreadman", "BM_DS_GINGERBREADMAN"},
        {"Dynamic Systems", "Henon fractal", "Henon", "BM_DS_HENON"},
        {"Dynamic Systems", "Hopalong fractal", "Hopalong", "BM_DS_HOPALONG"},
        {"Dynamic Systems", "Julia Inverse Iteration Method", "Julia IIM", "BM_DS_JULIA_IIM"},
        {"Dynamic Systems", "Kamtorus fractal", "Kamtorus", "BM_DS_KAMTORUS"},
        {"Dynamic Systems", "Lorenz fractal", "Lorenz", "BM_DS_LORENZ"},
        {"Dynamic Systems", "Martin fractal", "Martin", "BM_DS_MARTIN"},
        {"Dynamic Systems", "Polar fractal", "Polar", "BM_DS_POLAR"},
        {"Dynamic Systems", "Popcorn fractal", "Popcorn", "BM_DS_POPCORN"},
        {"Dynamic Systems", hint_user, "User defined", "BM_USER"},
        {"Complex Maps", "Mandelbrot set", "Mandelbrot", "BM_CM_MANDELBROT"},
        {"Complex Maps", "Julia set", "Julia", "BM_CM_JULIA"},
        {"Complex Maps", "Barnsley 1", "Barnsley 1", "BM_CM_BARNSLEY1"},
        {"Complex Maps", "Barnsley 2", "Barnsley 2", "BM_CM_BARNSLEY2"},
        {"Complex Maps", "Multi mandel", "Cardioid", "BM_CM_MULTI_MANDELBROT"},
        {"Complex Maps", "Fibonacci", "Fibonacci", "BM_CM_FIBONACCI"},
        {"Complex Maps", "Lambda", "Lambda", "BM_CM_LAMBDA"},
        {"Complex Maps", "Newton", "Newton", "BM_CM_NEWTON"},
        {"Complex Maps", "Spider", "Spider", "BM_CM_SPIDER"},
        {"Data", hint_numbers, "Data", "BM_NUMERIC"},
        {"Data", "Insert Text", "Data", "BM_TEXT", TVector_Window::insert_text},
        {"Data", "Insert Function", "Data", "BM_FUNCTION", TVector_Window::insert_function},
        {"Data", hint_pi, "Data", "BM_PI"},
        {"Data", hint_e, "Data", "BM_E"},
        {"Data", hint_file, "Data", "BM_FILE_OPEN"},
        {"Data", "Generate numbers", "Data", "BM_GENERATE", TVector_Window::generate_numbers},
        {"Other", hint_lindenmayer, "Lindenmayer", "BM_LINDENMAYER"},
    };
    return table;
}

QPixmap palette_picture(const TPalette_Button& entry, int edge, qreal device_pixel_ratio,
                        std::uint32_t& random_state) {
    // The first page shows samples of 32 elements; the generator pages without a drawn picture of
    // their own show a sample of the size a click makes.
    const bool first = std::string(entry.page) == first_page;
    QPixmap picture;
    // The first page skips this lookup and goes straight to samples. Elsewhere an unknown picture
    // name yields an empty pixmap and falls through to a sample, for example with the kind's
    // palette_size instead of 32 elements.
    if (!first) picture = named_picture(entry.picture, edge, device_pixel_ratio);
    if (!picture.isNull()) return picture;
    const TVector_Kind* kind = find_vector_kind(entry.type_word);
    if (!kind) return {};
    return sample_picture(entry, edge, device_pixel_ratio, first ? 32 : kind->palette_size, random_state);
}

TVector_Choice::TVector_Choice(QWidget* parent) : QTabWidget(parent) {
    setObjectName("Vector_Choice");
    setDocumentMode(true);
    build();
    setCurrentIndex(0);
    // Connected after the tabs are built, so that adding them draws nothing. A tab changed while
    // the palette is hidden is left to showEvent(), which draws whichever tab is current by then.
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (isVisible()) draw_page(index);
    });
}

// Runs on each showing, but a tab already drawn has an empty queue, so repeated calls cost
// nothing.
void TVector_Choice::showEvent(QShowEvent* event) {
    QTabWidget::showEvent(event);
    draw_page(currentIndex());
}

void TVector_Choice::draw_page(int index) {
    // The index is -1 when there are no tabs. Otherwise tab numbers and positions in pending_
    // agree, because build() adds to both together.
    if (index < 0 || index >= static_cast<int>(pending_.size())) return;
    // The drawn icon replaces the stand-in, so the button shows exactly what an icon made from the
    // picture shows.
    for (const TPending_Picture& pending : pending_[static_cast<size_t>(index)])
        pending.button->setIcon(pending.picture->drawn_icon());
    // The empty queue is also the mark by which page_drawn() knows that the page is done.
    pending_[static_cast<size_t>(index)].clear();
}

bool TVector_Choice::page_drawn(int index) const {
    return index >= 0 && index < static_cast<int>(pending_.size()) &&
           pending_[static_cast<size_t>(index)].empty();
}

void TVector_Choice::build() {
    // The samples go on from the program's sequence as it stands now, as when every picture was drawn
    // here at once.
    auto sample_random_state = std::make_shared<std::uint32_t>(random_state());
    const int edge = vector_info().icon_size;
    // When the widget reports no more than 1.0, the application's ratio is used, which is the
    // highest among the screens.
    const qreal ratio = devicePixelRatioF() > 1.0 ? devicePixelRatioF() : qApp->devicePixelRatio();
    QWidget* page = nullptr;
    QHBoxLayout* row = nullptr;
    std::string page_name;
    for (const TPalette_Button& entry : palette_buttons()) {
        // Tested before the page changes, so a page whose kinds are all missing gets no tab and no
        // entry in pending_.
        if (!find_vector_kind(entry.type_word)) continue;
        if (entry.page != page_name) {
            // The stretch closes the previous page's row and keeps its buttons to the left; the
            // last row gets its own after the loop.
            if (row) row->addStretch(1);
            page_name = entry.page;
            page = new QWidget(this);
            row = new QHBoxLayout(page);
            row->setContentsMargins(2, 1, 2, 1);
            row->setSpacing(2);
            addTab(page, entry.page);
            pending_.emplace_back();
        }
        auto* button = new QToolButton(page);
        // button() finds the button by this name, so it must be the unchanged hint.
        button->setObjectName(entry.hint);
        button->setAutoRaise(true);
        button->setToolTip(entry.hint);
        button->setIconSize(QSize(edge, edge));
        button->setCursor(Qt::PointingHandCursor);
        // The entry is captured by reference, which holds because the table is static. Nothing is
        // drawn here; the function is only stored for later.
        auto picture = std::make_shared<TLazy_Picture>([&entry, edge, ratio, sample_random_state] {
            return palette_picture(entry, edge, ratio, *sample_random_state);
        });
        button->setIcon(TLazy_Picture::deferred_icon(picture));
        // The icon made above was given the pointer first, because it is moved away here.
        pending_.back().push_back({button, std::move(picture)});
        const TPalette_Button* chosen = &entry;
        connect(button, &QToolButton::clicked, this, [this, chosen] { create(*chosen); });
        row->addWidget(button);
    }
    if (row) row->addStretch(1);
    // No windows are known yet, so the buttons with a dialog start disabled until set_windows() is
    // called.
    refresh_buttons();
}

void TVector_Choice::set_windows(TVector_Windows* windows) {
    windows_ = windows;
    refresh_buttons();
}

void TVector_Choice::refresh_buttons() {
    // Buttons whose editor or dialog is not part of the program cannot make anything useful.
    for (const TPalette_Button& entry : palette_buttons()) {
        // Null for an entry whose kind was skipped by build().
        QToolButton* b = button(entry.hint);
        if (!b) continue;
        // Only buttons with a dialog, the user defined one and the numbers one are switched here;
        // the others keep their state. The function can be called again at any time, since it
        // works out each state afresh.
        if (entry.dialog)
            b->setEnabled(windows_ && windows_->offers(*entry.dialog));
        else if (is(entry, hint_user))
            b->setEnabled(find_vector_editor("User defined") != nullptr);
        else if (is(entry, hint_numbers))
            b->setEnabled(find_vector_editor("Data") != nullptr);
    }
}

QToolButton* TVector_Choice::button(const std::string& hint) const {
    // The search is recursive, which it needs to be: the buttons are children of the pages, not of
    // the tab widget itself.
    return findChild<QToolButton*>(QString::fromStdString(hint));
}

// Applies the same kind test as build(), so an unknown hint or one whose kind is missing does
// nothing.
void TVector_Choice::click(const std::string& hint) {
    for (const TPalette_Button& entry : palette_buttons())
        if (entry.hint == hint && find_vector_kind(entry.type_word)) {
            create(entry);
            return;
        }
}

// Takes ownership in either case: when there is no list, the refused vector is destroyed on
// return.
void TVector_Choice::add_to_list(std::unique_ptr<TVector> vector) {
    if (!view_) {
        show_message("Cannot add vector, no container present");
        return;
    }
    view_->add_vector(std::move(vector));
}

// Adds in the given order and skips null entries.
void TVector_Choice::add_all(std::vector<std::unique_ptr<TVector>> vectors) {
    for (auto& vector : vectors)
        if (vector) add_to_list(std::move(vector));
}

// The order of the tests matters. The dialog comes first because entries with one share the type
// word "Data" with others, and the special hints come before the general case, which would make a
// plain vector of the entry's kind. A null vector from any branch means that nothing is added.
void TVector_Choice::create(const TPalette_Button& entry) {
    if (entry.dialog) {
        // Checked again here because click() reaches this point without looking at whether the
        // button is enabled.
        if (!windows_ || !windows_->offers(*entry.dialog)) return;
        if (auto vector = windows_->make_vector(*entry.dialog)) add_to_list(std::move(vector));
        return;
    }
    if (is(entry, hint_pi) || is(entry, hint_e)) {
        auto which = is(entry, hint_pi) ? TDecimals::pi : TDecimals::e;
        if (auto vector = insert_decimals(which, examples_folder_)) add_to_list(std::move(vector));
        return;
    }
    if (is(entry, hint_file)) {
        insert_from_file();
        return;
    }
    if (is(entry, hint_numbers)) {
        if (auto vector = insert_numbers()) add_to_list(std::move(vector));
        return;
    }
    // Starts after the branches that return early, so none of them runs under this cursor, and
    // lasts until the vector has been added.
    TBusy_Cursor busy;
    std::unique_ptr<TVector> vector;
    if (is(entry, hint_lindenmayer)) {
        vector = make_palette_lindenmayer();
    } else if (is(entry, hint_user)) {
        vector = create_vector(entry.type_word, 0);
        // Added whatever its editor answers.
        if (vector) vector->edit();
    } else {
        const TVector_Kind* kind = find_vector_kind(entry.type_word);
        // The size comes from the kind itself, the same one palette_picture() uses for samples on
        // the generator pages.
        if (kind) vector = kind->create(kind->palette_size);
    }
    if (vector) add_to_list(std::move(vector));
}

void TVector_Choice::insert_from_file() {
    auto path = user_interface().choose_file_to_open("Open", file_types, "");
    // No path means that no file was chosen, and the list stays as it is.
    if (!path) return;
    // Pictures and spreadsheets have a dialog of their own: the converter shows its work, the column
    // dialog lets the user pick.
    const std::optional<TVector_Window> dialog = is_csv_file(*path) ? std::optional(TVector_Window::csv_file)
                                                 : is_bitmap_file(*path)
                                                     ? std::optional(TVector_Window::image_file)
                                                     : std::nullopt;
    // The spreadsheet test wins over the bitmap test. If the matching dialog is not offered, the
    // file is not refused but goes on to the general import below.
    if (dialog && windows_ && windows_->offers(*dialog)) {
        add_all(windows_->make_vectors(*dialog, *path));
        return;
    }
    TBusy_Cursor busy;
    // The leading colons are needed: inside the class the plain name means this method, which
    // takes no arguments. Bitmap reading is passed in as a function for the importer to use.
    add_all(::insert_from_file(*path, [](const std::string& file) { return load_bitmap_file(file); }));
}
