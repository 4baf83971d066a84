/*
 * Builds the wizard's widgets around a TWizard_Flow and carries out what Play asks for. Clicks and
 * selections go to the flow, and show_state() copies the flow's state back to the page, the
 * buttons, the channel radios and the help text. existing_ holds the vectors that were there
 * before, so that the list shows only those made since. Play hands the file or the dropped vector
 * to the workspace and ends in reset(), which hides the window and leaves it ready for the next
 * opening. show_state() needs the pages, buttons and help box to exist already.
 */
#include "Wizard_Help.h"

#include "Data_Importers.h"
#include "Global_Refs.h"
#include "Image_Pixel_Source.h"
#include "Palette_Pictures.h"
#include "Qt_Canvas.h"
#include "String_Functions.h"
#include "Vector.h"
#include "Vector_Choice.h"
#include "Vector_Container.h"
#include "Vector_Info.h"
#include "Vector_View.h"
#include "Window_Messages.h"
#include "Wizard_Help_Text.h"
#include "Workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Takes the bytes as UTF-8, as QString::fromStdString does.
QString text(const std::string& s) {
    return QString::fromStdString(s);
}

const char* const notes_caption = "&Notes";
// The help memo's light yellow; its text stays dark whatever the desktop's colours are.
const QColor help_background(0xFF, 0xFF, 0x80);

const QStringList vlt_patterns = {"*.vlt"};
const QStringList other_patterns = {"*.txt", "*.bmp", "*.prn", "*.l"};

QLabel* page_label(const char* caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    QFont font = label->font();
    font.setPointSize(12);
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

// The enum's order is the order of the stacked pages: create_track is the fourth value, so it
// gives index 3. A new page has to go into both at the same position.
int page_index(TWizard_Page page) {
    return static_cast<int>(page);
}

// Opens the folders above the selected one and scrolls it into view.
void reveal(QTreeView* tree) {
    const QModelIndex index = tree->currentIndex();
    if (!index.isValid()) return;
    // Starts at the parent, so the selected folder itself is not expanded.
    for (QModelIndex above = index.parent(); above.isValid(); above = above.parent())
        tree->expand(above);
    tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

} // namespace

// A drop target that knows nothing of the wizard: it checks that a drag carries a vector's name
// and emits that name. Whether the drop counts is decided in TWizard::drop_on_notes().
TWizard_Notes_Button::TWizard_Notes_Button(QWidget* parent) : QToolButton(parent) {
    setObjectName("Wizard_Notes_Button");
    setAcceptDrops(true);
    // A tool button shows only its icon by default, and this one also has to show the vector's
    // name.
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(32, 32));
    setFixedSize(121, 36);
}

// Qt sends the later move and drop events only to a widget that accepted the enter event, so a
// drag without a vector's name is turned away here.
void TWizard_Notes_Button::dragEnterEvent(QDragEnterEvent* event) {
    if (TVector_View::dragged_name(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Repeats the test of the enter event, because each move event carries its own answer.
void TWizard_Notes_Button::dragMoveEvent(QDragMoveEvent* event) {
    if (TVector_View::dragged_name(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Emits the name rather than a pointer, so the receiver has to look the vector up and can find
// that it is gone.
void TWizard_Notes_Button::dropEvent(QDropEvent* event) {
    auto name = TVector_View::dragged_name(event->mimeData());
    if (!name) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit vector_dropped(QString::fromStdString(*name));
}

// The order of the steps matters: the vector view comes before the pages, since the palette page
// is given it, and all widgets come before select_folder(), which can already reach show_state().
// The flow's test asks the composition anew at each call, so the channels offered follow the piece
// as it is then. The workspace is held by reference and has to outlive the wizard.
TWizard::TWizard(TWorkspace& workspace, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint), workspace_(workspace),
      settings_(workspace.settings()),
      flow_([&workspace](int c) { return workspace.composition().channel(c).has_notes(); }),
      list_(workspace.vectors()) {
    setObjectName("Wizard");
    setWindowTitle("Wizard");
    resize(630, 385);

    auto* left = new QWidget(this);
    left->setObjectName("Panel5");
    left->setFixedWidth(90);
    auto* left_layout = new QVBoxLayout(left);
    left_layout->setContentsMargins(4, 4, 4, 4);
    picture_ = new QLabel(left);
    picture_->setObjectName("Image");
    picture_->setPixmap(named_picture("Wizard", 80, devicePixelRatioF()));
    picture_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    left_layout->addWidget(picture_);
    vector_view_ = new TVector_View(list_, left);
    vector_view_->setObjectName("Vector_View");
    // The picture and the list share the left column; show_state() shows one and hides the other.
    vector_view_->hide();
    left_layout->addWidget(vector_view_, 1);
    left_layout->addStretch(0);

    pages_ = new QStackedWidget(this);
    pages_->setObjectName("Page_Control");
    // Added in the order of TWizard_Page, because show_state() picks the page by the enum's
    // number.
    pages_->addWidget(build_start_page());
    pages_->addWidget(build_file_page(TWizard_Page::play_vlt, "Playing a Velutone file"));
    pages_->addWidget(build_file_page(TWizard_Page::play_other, "Playing a text, numeric or bitmap file"));
    pages_->addWidget(build_channel_page());
    pages_->addWidget(build_palette_page());
    pages_->addWidget(build_notes_page());

    help_ = new QTextEdit(this);
    help_->setObjectName("Help_Text");
    help_->setReadOnly(true);
    help_->setFixedWidth(172);
    QPalette colours = help_->palette();
    colours.setColor(QPalette::Base, help_background);
    colours.setColor(QPalette::Text, Qt::black);
    help_->setPalette(colours);

    cancel_ = new QPushButton("&Cancel", this);
    cancel_->setObjectName("Button_Cancel");
    back_ = new QPushButton("&Back", this);
    back_->setObjectName("Button_Back");
    next_ = new QPushButton("&Next", this);
    next_->setObjectName("Button_Next");
    play_ = new QPushButton("&Play", this);
    play_->setObjectName("Button_Finish");
    // Enter presses Play while it is enabled and no other button has taken over as the default.
    play_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, [this] { cancel(); });
    connect(back_, &QPushButton::clicked, this, [this] {
        flow_.back();
        show_state();
    });
    connect(next_, &QPushButton::clicked, this, [this] {
        flow_.next();
        show_state();
    });
    connect(play_, &QPushButton::clicked, this, [this] { play(); });

    auto* middle = new QHBoxLayout;
    middle->addWidget(left);
    middle->addWidget(pages_, 1);
    middle->addWidget(help_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* button : {cancel_, back_, next_, play_})
        buttons->addWidget(button);
    buttons->addStretch(2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    // Connected only now, when the buttons and the help box that show_state() sets exist.
    connect(vector_view_, &TVector_View::selection_changed_for_menus, this, [this] { list_rebuilt(); });
    // Both file pages start in the examples folder; if the model does not know that folder, the
    // tree stays without a selection and the file list stays empty.
    select_folder(TWizard_Page::play_vlt, examples_folder());
    select_folder(TWizard_Page::play_other, examples_folder());
    remember_existing_vectors();
    show_state();
}

TWizard::~TWizard() = default;

std::string TWizard::examples_folder() const {
    return settings_.program_dir() + "Examples";
}

// Builds the page with the three choices and the start-up check box. A choice is only stored in
// the flow here; it takes effect when Next is pressed.
QWidget* TWizard::build_start_page() {
    auto* page = new QWidget(this);
    page->setObjectName("Tab_Start");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(page_label("Play a file or create a track of music", page));
    auto* group = new QGroupBox("Do you want", page);
    auto* choices = new QVBoxLayout(group);
    radio_vlt_ = new QRadioButton("to play an existing &Velutone file,", group);
    radio_vlt_->setObjectName("Radio_Vlt");
    radio_other_ = new QRadioButton("to &play a text, number or bitmap file", group);
    radio_other_->setObjectName("Radio_Other");
    radio_track_ = new QRadioButton("or to create a &track of fractal music?", group);
    radio_track_->setObjectName("Radio_Track");
    // Set before the signals are connected, so the flow is not told; its own initial choice is the
    // same one.
    radio_vlt_->setChecked(true);
    const std::pair<QRadioButton*, TWizard_Choice> radios[] = {{radio_vlt_, TWizard_Choice::play_vlt},
                                                               {radio_other_, TWizard_Choice::play_other},
                                                               {radio_track_, TWizard_Choice::create_track}};
    for (auto [radio, choice] : radios) {
        choices->addWidget(radio);
        // Switching radios toggles two of them, one off and one on, and only the one going on may
        // set the choice.
        connect(radio, &QRadioButton::toggled, this, [this, choice = choice](bool on) {
            if (on) flow_.set_choice(choice);
        });
    }
    layout->addWidget(group);
    noshow_ = new QCheckBox("Do&n't show this wizard at startup", page);
    noshow_->setObjectName("Check_Noshow");
    // The box says the opposite of the setting: show_wizard true leaves it unchecked. It is set
    // before the connection, so building the page writes nothing back.
    noshow_->setChecked(!settings_.show_wizard());
    connect(noshow_, &QCheckBox::toggled, this, [this](bool on) { settings_.show_wizard() = !on; });
    layout->addWidget(noshow_);
    layout->addStretch(1);
    return page;
}

// Builds either file page, a folder tree beside a list of files. which decides the object names,
// the members that keep the widgets, and the page that the signal handlers pass on.
QWidget* TWizard::build_file_page(TWizard_Page which, const char* caption) {
    auto* page = new QWidget(this);
    page->setObjectName(wizard_page_key(which));
    auto* layout = new QGridLayout(page);
    layout->addWidget(page_label(caption, page), 0, 0, 1, 2);
    // Both trees share one folder model, made by whichever page is built first.
    if (!folders_) {
        folders_ = new QFileSystemModel(this);
        // Folders and drives only; the files of the selected folder go into the list beside the
        // tree.
        folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
        folders_->setRootPath("/");
        // The model reads folders in the background: the selected folder scrolls into view once read.
        connect(folders_, &QFileSystemModel::directoryLoaded, this, [this] {
            // It also sorts a moment after reading, which moves the rows once more.
            QTimer::singleShot(250, this, [this] {
                for (QTreeView* tree : {tree_vlt_, tree_other_})
                    if (tree) reveal(tree);
            });
        });
    }
    auto* tree = new QTreeView(page);
    tree->setObjectName(which == TWizard_Page::play_vlt ? "DirTree1" : "DirTree2");
    tree->setModel(folders_);
    // Column 0 is the name; size, type and date are hidden.
    for (int column = 1; column < folders_->columnCount(); ++column)
        tree->hideColumn(column);
    tree->header()->hide();
    tree->setMinimumWidth(189);
    auto* files = new QListWidget(page);
    files->setObjectName(which == TWizard_Page::play_vlt ? "ListBox1" : "ListBox2");
    layout->addWidget(tree, 1, 0);
    layout->addWidget(files, 1, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    (which == TWizard_Page::play_vlt ? tree_vlt_ : tree_other_) = tree;
    (which == TWizard_Page::play_vlt ? list_vlt_ : list_other_) = files;
    // Covers folders picked with the mouse, with the keys and by select_folder() alike.
    connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, which] { fill_files(which); });
    connect(files, &QListWidget::itemSelectionChanged, this, [this, which] { file_clicked(which); });
    return page;
}

QWidget* TWizard::build_channel_page() {
    auto* page = new QWidget(this);
    page->setObjectName("Tab_Create_Track");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(page_label("Create a track (channel) of music", page));
    auto* group = new QGroupBox("Channels", page);
    auto* grid = new QGridLayout(group);
    for (int c = 1; c <= 16; ++c) {
        auto* radio = new QRadioButton(QString::number(c), group);
        // Two digits padded with a zero, because the click handler reads exactly two characters
        // after "RB".
        radio->setObjectName(QString("RB%1").arg(c, 2, 10, QChar('0')));
        // Fills column by column, four to a column: channel 7 goes to row 2, column 1, counted
        // from 0.
        grid->addWidget(radio, (c - 1) % 4, (c - 1) / 4);
        channel_radios_[c - 1] = radio;
        // Uses clicked, which setChecked() does not emit, so show_state() can mark a radio without
        // coming back here.
        connect(radio, &QRadioButton::clicked, this, [this, radio] {
            // The channel is the number in the button's name, as "RB07" gives 7.
            flow_.choose_channel(radio->objectName().mid(2, 2).toInt());
            show_state();
        });
    }
    layout->addWidget(group);
    layout->addStretch(1);
    return page;
}

// Gives the palette the wizard's own vector view, which must have been built by now, and the
// folder with the examples.
QWidget* TWizard::build_palette_page() {
    auto* page = new QWidget(this);
    page->setObjectName("Tab_Create_2");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(page_label("Step 2. Select a vector for music", page));
    palette_ = new TVector_Choice(page);
    palette_->set_vector_list(vector_view_);
    palette_->set_examples_folder(examples_folder());
    layout->addWidget(palette_);
    layout->addStretch(1);
    return page;
}

// Builds the page with the drop target; the button's signal brings the dropped name to
// drop_on_notes().
QWidget* TWizard::build_notes_page() {
    auto* page = new QWidget(this);
    page->setObjectName("Tab_Create_3");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(page_label("Step 3. Assign the vector to notes", page));
    notes_button_ = new TWizard_Notes_Button(page);
    notes_button_->setText(notes_caption);
    notes_button_->setIcon(QIcon(named_picture("Notes", 32, devicePixelRatioF())));
    connect(notes_button_, &TWizard_Notes_Button::vector_dropped, this,
            [this](const QString& name) { drop_on_notes(name.toStdString()); });
    layout->addWidget(notes_button_, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

QRadioButton* TWizard::radio(TWizard_Choice choice) const {
    switch (choice) {
    case TWizard_Choice::play_vlt:
        return radio_vlt_;
    case TWizard_Choice::play_other:
        return radio_other_;
    case TWizard_Choice::create_track:
        return radio_track_;
    }
    return nullptr;
}

// Gives nullptr for pages without a tree, which callers have to test for; file_list() does the
// same for the lists.
QTreeView* TWizard::directory_tree(TWizard_Page page) const {
    return page == TWizard_Page::play_vlt     ? tree_vlt_
           : page == TWizard_Page::play_other ? tree_other_
                                              : nullptr;
}

QListWidget* TWizard::file_list(TWizard_Page page) const {
    return page == TWizard_Page::play_vlt     ? list_vlt_
           : page == TWizard_Page::play_other ? list_other_
                                              : nullptr;
}

// Returns "?" when the page has no tree or nothing is selected in it; fill_files() tests for
// exactly that text.
std::string TWizard::selected_folder(TWizard_Page page) const {
    QTreeView* tree = directory_tree(page);
    if (!tree || !tree->currentIndex().isValid()) return "?";
    return folders_->filePath(tree->currentIndex()).toStdString();
}

void TWizard::select_folder(TWizard_Page page, const std::string& folder) {
    QTreeView* tree = directory_tree(page);
    if (!tree) return;
    const QModelIndex index = folders_->index(text(folder));
    // An unknown folder leaves the present selection alone.
    if (!index.isValid()) return;
    tree->setCurrentIndex(index);
    reveal(tree);
    // The tree reports only a change of folder, so this fills the list even when the folder was
    // selected already.
    fill_files(page);
}

// Lists the selected folder's files that match the page's patterns. Folders below it are not
// searched.
void TWizard::fill_files(TWizard_Page page) {
    QListWidget* files = file_list(page);
    files->clear();
    const std::string folder = selected_folder(page);
    if (folder == "?") return;
    QDir dir(text(folder));
    // One list of every pattern, sorted by name; ".TXT" counts as ".txt".
    const QStringList names = dir.entryList(page == TWizard_Page::play_vlt ? vlt_patterns : other_patterns,
                                            QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    files->addItems(names);
    // Called directly, so that a file chosen in the previous folder is forgotten and Play goes off
    // without relying on a signal from the list.
    file_clicked(page);
}

// Passes the full path of the selected file to the flow, or an empty path when none is selected,
// which turns Play off.
void TWizard::file_clicked(TWizard_Page page) {
    QListWidget* files = file_list(page);
    const QList<QListWidgetItem*> chosen = files->selectedItems();
    if (chosen.isEmpty())
        flow_.choose_file("");
    else
        flow_.choose_file(join_path(selected_folder(page), chosen.first()->text().toStdString()));
    show_state();
}

// Takes the snapshot that list_rebuilt() compares with. It is renewed at each opening and reset,
// so vectors made in an earlier run of the wizard count as existing ones.
void TWizard::remember_existing_vectors() {
    existing_.clear();
    TVector_Container& vectors = workspace_.vectors();
    for (int i = 0; i < vectors.count(); ++i) {
        TVector* vector = vectors.find_vector_by_index(i);
        // Pointer and name together: a new vector that happens to get the address of a deleted one
        // is still told apart if its name differs.
        existing_.insert({vector, vector->get_name()});
    }
    vector_view_->rebuild();
}

// Hides the entries that were there before the wizard opened and tells the flow whether any of its
// own remain, which is what turns Next on in step 2.
void TWizard::list_rebuilt() {
    int shown = 0;
    for (int i = 0; i < vector_view_->count(); ++i) {
        QListWidgetItem* item = vector_view_->item(i);
        TVector* vector = vector_view_->vector_of(item);
        // An entry without a vector counts as not the wizard's and is hidden too.
        const bool mine = vector && !existing_.count({vector, vector->get_name()});
        item->setHidden(!mine);
        shown += mine ? 1 : 0;
    }
    flow_.vectors_listed(shown > 0);
    if (next_) show_state();
}

// Keeps both the pointer and the name of the dropped vector, because play_created_track() needs
// the two to recognise it later. A second drop replaces the first.
void TWizard::drop_on_notes(const std::string& name) {
    TVector* vector = workspace_.vectors().find_vector_by_name(name);
    // A name that no longer belongs to a vector, or a drop while another page shows, changes
    // nothing.
    if (!vector || flow_.page() != TWizard_Page::create_3) return;
    created_ = vector;
    created_name_ = vector->get_name();
    // The "&N" in front keeps Alt+N working whatever the vector is called.
    notes_button_->setText(text("(&N) " + created_name_));
    notes_button_->setIcon(QIcon(vector_picture(*vector, vector_info().icon_size, devicePixelRatioF())));
    flow_.vector_dropped();
    show_state();
}

// Sets the widgets from the flow and decides nothing itself, so it can be called after any change,
// even when nothing differs. Code that changes the flow has to call it for the window to follow.
void TWizard::show_state() {
    pages_->setCurrentIndex(page_index(flow_.page()));
    if (QTreeView* tree = directory_tree(flow_.page())) reveal(tree);
    back_->setEnabled(flow_.back_enabled());
    next_->setEnabled(flow_.next_enabled());
    play_->setEnabled(flow_.play_enabled());
    const bool list = flow_.vector_list_visible();
    vector_view_->setVisible(list);
    picture_->setVisible(!list);
    if (flow_.page() == TWizard_Page::create_track) {
        const TChannel_Offer& offer = flow_.channels();
        for (int c = 1; c <= 16; ++c) {
            channel_radios_[c - 1]->setEnabled(offer.enabled[c - 1]);
            // Both conditions are needed: when all channels are taken, the flow still holds its
            // earlier channel number although that channel is not offered.
            channel_radios_[c - 1]->setChecked(c == flow_.channel() && offer.enabled[c - 1]);
        }
    }
    load_help(flow_.help_key());
}

// Shows the lines stored under key in "Wizard.txt". An exception from reading them becomes a
// message, and the wizard goes on without help text.
void TWizard::load_help(const std::string& key) {
    // Cleared first, so that a failed read does not leave the previous page's text standing.
    help_->clear();
    try {
        QStringList lines;
        for (const std::string& line : wizard_help_text(settings_.program_dir() + "Wizard.txt", key))
            lines << text(line);
        help_->setPlainText(lines.join("\n"));
    } catch (const std::exception& error) {
        show_message(error.what());
    }
}

// Hides the window and puts everything back for the next opening. The flow is reset before the
// widgets, so that signals they send meanwhile meet the first page's state.
void TWizard::reset() {
    hide();
    flow_.reset();
    created_ = nullptr;
    created_name_.clear();
    notes_button_->setText(notes_caption);
    notes_button_->setIcon(QIcon(named_picture("Notes", 32, devicePixelRatioF())));
    // A selection that goes away arrives in file_clicked() as an empty choice, which agrees with
    // the file the flow has just cleared.
    for (QListWidget* files : {list_vlt_, list_other_})
        files->clearSelection();
    radio_vlt_->setChecked(true);
    // Needed because flow_.reset() leaves the choice alone, and the radio sends no signal if it
    // was checked already.
    flow_.set_choice(TWizard_Choice::play_vlt);
    remember_existing_vectors();
    show_state();
}

void TWizard::cancel() {
    reset();
}

void TWizard::closeEvent(QCloseEvent* event) {
    // Closing the window is Cancel: the next opening starts on the first page.
    event->ignore();
    // The ignored event keeps Qt from closing the window; reset() hides it instead.
    cancel();
}

// Starts what the current page prepared. Pages without something to play fall to the default and
// only reset the wizard.
void TWizard::play() {
    switch (flow_.page()) {
    case TWizard_Page::play_vlt:
        play_project();
        break;
    case TWizard_Page::play_other:
        play_other_file();
        break;
    case TWizard_Page::create_3:
        play_created_track();
        break;
    default:
        break;
    }
    // Comes last because it clears the file and the vector that the methods above read. It also
    // runs when they gave up early, so the window hides in either case.
    reset();
}

void TWizard::play_project() {
    const std::string path = flow_.file();
    // The path is tested first, so new_piece() is not called when there is nothing to load. If
    // new_piece() returns false, nothing is loaded or played.
    if (path.empty() || !workspace_.new_piece()) return;
    workspace_.load_project(path);
    workspace_.play();
}

// Turns a file into vectors in a new piece. They all go into the vector list, but only the first
// is bound: a file that gives three vectors plays one and leaves two in the list.
void TWizard::play_other_file() {
    const std::string path = flow_.file();
    if (path.empty() || !workspace_.new_piece()) return;
    TVector* first = nullptr;
    for (auto& vector :
         insert_from_file(path, [](const std::string& file) { return load_bitmap_file(file); })) {
        TVector* added = workspace_.vector_list().add(std::move(vector));
        if (!first) first = added;
    }
    // A file that gives no vectors leaves the new piece as it is and starts nothing.
    if (first) bind_and_play(first);
}

void TWizard::play_created_track() {
    // The vector is looked up again: it may have been deleted in the main window meanwhile.
    TVector* vector = created_ ? workspace_.vectors().find_vector_by_name(created_name_) : nullptr;
    // Compares addresses without reading through created_, which may point to a deleted vector.
    // Another vector that has since taken the same name has a different address and is not played.
    if (vector == created_ && vector) bind_and_play(vector);
}

// The common end of both ways to play a vector. The flow's channel, 1 until the channel page picks
// another, becomes the current one before the vector is bound.
void TWizard::bind_and_play(TVector* vector) {
    workspace_.composition().set_current_channel(flow_.channel());
    workspace_.handle_message({msg_vectors_changed, 0, 0});
    workspace_.bind_vector(0, vector);
    workspace_.play();
}

// Sets the check box from the setting, then opens the wizard only if the setting allows it and no
// project was named at start.
void TWizard::start_up(bool project_named) {
    noshow_->setChecked(!settings_.show_wizard());
    if (settings_.show_wizard() && !project_named) open_wizard();
}

// Takes the snapshot before showing, so vectors made while the wizard was hidden are not taken for
// its own.
void TWizard::open_wizard() {
    remember_existing_vectors();
    show_state();
    // Centres the window on the primary screen's free area: 630 by 385 on a free area of 1920 by
    // 1080 gives (959, 539) minus (314, 192), so the corner goes to (645, 347).
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}
