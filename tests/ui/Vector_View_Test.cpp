/*
 * Tests the list of vectors in the main window together with its menus, the palette that creates
 * vectors and the editors it opens. Vectors mostly enter through click_palette or add_vector; the
 * tests then select entries, trigger menu actions and compare the list with the container behind
 * it. Where a dialog would be needed, record_windows puts a recorder in place that notes requests,
 * and its offered_vector_windows decides which dialogs count as present. The clipboard is
 * simulated through two hooks of the view.
 */
#include "Window_Fixture.h"

#include "Data_Vector.h"
#include "Random.h"
#include "Vector_Info.h"
#include "Vector_Kinds.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>

namespace {

// What the simulated clipboard claims to hold; the tests need no contents, since the menus ask
// just for the kind.
struct Clipboard {
    bool text, bitmap;
};

} // namespace

class Vector_View_Test : public Window_Test {
protected:
    TVector_View& view() { return main->vector_view(); }

    // Null leaves nothing selected. Clearing the selection does not reset Qt's current item, so
    // the entry is made both selected and current, for code that looks at either.
    void select_only(TVector* vector) {
        view().clearSelection();
        if (vector) {
            view().item_of(vector)->setSelected(true);
            view().setCurrentItem(view().item_of(vector));
        }
    }

    // Replaces the view's two questions to the clipboard, so the result does not depend on what
    // the desktop holds. The lambdas copy c, as they are called after this function has returned.
    void set_clipboard(Clipboard c) {
        view().clipboard_has_text = [c] { return c.text; };
        view().clipboard_has_bitmap = [c] { return c.bitmap; };
    }

    // The Edit menu as the user sees it after opening it.
    std::map<std::string, bool> open_edit_menu() {
        QMenu* edit = nullptr;
        for (QAction* item : main->menuBar()->actions())
            if (item->text() == "&Edit") edit = item->menu();
        // ASSERT_NE is not possible in a function that returns a value, so this check reports and
        // goes on.
        EXPECT_NE(edit, nullptr);
        // The enabling is brought up to date when the menu is about to show; emitting the signal
        // does this without opening a menu that would wait for input.
        emit edit->aboutToShow();
        std::map<std::string, bool> enabled;
        for (const char* name :
             {"Transform2", "Convert2", "XDimension1", "YDimension1", "ZDimension1", "Rename2", "Delete2",
              "Assign2", "Edit3", "Plot2", "Color2", "Paste1", "Text2", "Bitmap2"})
            enabled[name] = main->action(name)->isEnabled();
        return enabled;
    }
};

TEST_F(Vector_View_Test, EditMenuEnablingFollowsSelectionKindAndClipboard) {
    // With the transform window on offer, Transform2 depends just on the list having entries, so
    // it is expected true even with nothing selected.
    record_windows().offered_vector_windows = {TVector_Window::transform, TVector_Window::paste_text,
                                               TVector_Window::paste_bitmap};
    TVector* line = click_palette("Uniform noise");    // Y only
    TVector* lorenz = click_palette("Lorenz fractal"); // X, Y, Z
    TVector* henon = click_palette("Henon fractal");   // X, Y
    // The values 1, 2 and 3 have to differ, because a vector whose minimum equals its maximum is
    // removed from the list.
    auto data = std::make_unique<TData_Vector>(3);
    for (int i = 1; i <= 3; ++i)
        data->set_value(i, i);
    TVector* literal = view().add_vector(std::move(data));
    // A null pointer means "no selection" to select_only, so a vector that was not created would
    // quietly turn its row into another case.
    ASSERT_TRUE(line && lorenz && henon && literal);

    struct Case {
        const char* what;
        TVector* selected;
        Clipboard clipboard;
        std::map<std::string, bool> expected;
    };
    const std::map<std::string, bool> none_chosen = {
        {"Transform2", true}, {"Convert2", false}, {"Rename2", false}, {"Delete2", false},
        {"Assign2", false},   {"Edit3", false},    {"Plot2", false},   {"Color2", false}};
    // Expected state with one vector selected: the flags say whether Convert is possible at all
    // and which of X, Y and Z it offers.
    auto chosen = [](bool convert, bool x, bool y, bool z) {
        return std::map<std::string, bool>{{"Transform2", true}, {"Convert2", convert}, {"XDimension1", x},
                                           {"YDimension1", y},   {"ZDimension1", z},    {"Rename2", true},
                                           {"Delete2", true},    {"Assign2", true},     {"Edit3", true},
                                           {"Plot2", true},      {"Color2", true}};
    };
    // A row checks the names it lists and no others, so the clipboard rows can leave out the
    // actions that follow the selection.
    const Case cases[] = {
        {"no selection", nullptr, {false, false}, none_chosen},
        {"one dimension", line, {false, false}, chosen(true, false, true, false)},
        {"three dimensions", lorenz, {false, false}, chosen(true, true, true, true)},
        {"X and Y", henon, {false, false}, chosen(true, true, true, false)},
        {"literal data", literal, {false, false}, {{"Convert2", false}, {"Rename2", true}, {"Edit3", true}}},
        {"text only", nullptr, {true, false}, {{"Paste1", true}, {"Text2", true}, {"Bitmap2", false}}},
        {"bitmap only", nullptr, {false, true}, {{"Paste1", true}, {"Text2", false}, {"Bitmap2", true}}},
        {"both", line, {true, true}, {{"Paste1", true}, {"Text2", true}, {"Bitmap2", true}}},
        {"empty clipboard", line, {false, false}, {{"Paste1", false}, {"Text2", false}, {"Bitmap2", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        select_only(c.selected);
        set_clipboard(c.clipboard);
        auto enabled = open_edit_menu();
        for (const auto& [name, state] : c.expected)
            EXPECT_EQ(enabled[name], state) << name;
    }
}

TEST_F(Vector_View_Test, TransformNeedsEntriesAndItsWindow) {
    TRecording_Windows& windows = record_windows();
    windows.offered_vector_windows = {TVector_Window::transform};
    // The window is on offer but the list is still empty, so one of the two conditions is missing.
    EXPECT_FALSE(open_edit_menu()["Transform2"]);
    click_palette("Uniform noise");
    // Now the other way round: there is an entry, but no window to transform it with.
    windows.offered_vector_windows.clear();
    EXPECT_FALSE(open_edit_menu()["Transform2"]) << "no transform window";
    windows.offered_vector_windows = {TVector_Window::transform};
    EXPECT_TRUE(open_edit_menu()["Transform2"]);
    select_only(vectors.find_vector_by_index(0));
    main->action("Transform2")->trigger();
    // The recorder notes the vector's own name, "Uniform Noise", which is spelled differently from
    // the palette hint "Uniform noise".
    EXPECT_EQ(windows.transformed, std::vector<std::string>{"Uniform Noise"});
}

TEST_F(Vector_View_Test, ThePalettesDialogButtonsAreEnabledInTheProgram) {
    for (const char* hint : {"Insert Text", "Insert Function", "Generate numbers", "Insert from File"}) {
        QToolButton* button = main->vector_choice().button(hint);
        ASSERT_NE(button, nullptr) << hint;
        EXPECT_TRUE(button->isEnabled()) << hint;
    }
    // This test does not call record_windows, so the answers come from the windows the program
    // itself provides.
    for (TVector_Window dialog :
         {TVector_Window::transform, TVector_Window::paste_text, TVector_Window::paste_bitmap,
          TVector_Window::image_file, TVector_Window::csv_file})
        EXPECT_TRUE(view().offers(dialog)) << static_cast<int>(dialog);
}

TEST_F(Vector_View_Test, InsertFromFileHandsPicturesAndSpreadsheetsToTheirDialogs) {
    TRecording_Windows& windows = record_windows();
    windows.offered_vector_windows = {TVector_Window::image_file, TVector_Window::csv_file};
    // The three names answer the three file dialogs in this order. The capital .CSV checks that
    // the extension is compared without regard to case.
    for (const char* name : {"levels.CSV", "levels.tsv", "picture.bmp"})
        ui.files.push_back(path(name));
    for (int i = 0; i < 3; ++i)
        main->vector_choice().click("Insert from File");
    EXPECT_EQ(windows.made, (std::vector<TVector_Window>{TVector_Window::csv_file, TVector_Window::csv_file,
                                                         TVector_Window::image_file}));
    // The recorder notes the request without making a vector, so nothing may have been added on
    // the way.
    EXPECT_EQ(vectors.count(), 0);
}

TEST_F(Vector_View_Test, PasteNeedsItsDialogAndGoesThroughIt) {
    TRecording_Windows& windows = record_windows();
    // Both kinds are on the clipboard from the start, so the disabled entries below can come just
    // from the missing dialogs.
    set_clipboard({true, true});
    EXPECT_FALSE(open_edit_menu()["Text2"]) << "no text dialog";
    EXPECT_FALSE(open_edit_menu()["Bitmap2"]) << "no image converter";
    windows.offered_vector_windows = {TVector_Window::paste_text, TVector_Window::paste_bitmap};
    auto enabled = open_edit_menu();
    EXPECT_TRUE(enabled["Text2"]);
    EXPECT_TRUE(enabled["Bitmap2"]);
    main->action("Text2")->trigger();
    main->action("Bitmap2")->trigger();
    EXPECT_EQ(windows.made,
              (std::vector<TVector_Window>{TVector_Window::paste_text, TVector_Window::paste_bitmap}));
}

TEST_F(Vector_View_Test, PopupMenuFollowsTheSameRules) {
    TVector* line = click_palette("Uniform noise");
    select_only(line);
    set_clipboard({false, true});
    // Brings the popup up to date and returns it without showing it, so its actions can be read
    // directly.
    QMenu* popup = view().prepared_popup();
    std::map<std::string, QAction*> items;
    for (QAction* item : popup->actions())
        items[item->text().toStdString()] = item;
    EXPECT_FALSE(items["Assign"]->isVisible());
    EXPECT_TRUE(items["Convert"]->isEnabled());
    EXPECT_TRUE(items["Paste"]->isEnabled());
    EXPECT_EQ(popup->defaultAction(), items["Edit"]);
    // The submenu runs in the order of the dimensions. This vector has Y alone, so entry 0 is
    // disabled and entry 1 enabled.
    QList<QAction*> converts = items["Convert"]->menu()->actions();
    EXPECT_FALSE(converts[0]->isEnabled());
    EXPECT_TRUE(converts[1]->isEnabled());
    // Text comes first and bitmap second; the clipboard was set to hold just a bitmap.
    QList<QAction*> pastes = items["Paste"]->menu()->actions();
    EXPECT_FALSE(pastes[0]->isEnabled());
    EXPECT_TRUE(pastes[1]->isEnabled());
    select_only(nullptr);
    // The second call updates the same actions, so the pointers collected in items show the new
    // state.
    view().prepared_popup();
    // Transform differs from the Edit menu here: the popup disables it without a selection,
    // although the list still has an entry.
    for (const char* name : {"Rename", "Delete", "Edit", "Plot", "Color", "Convert", "Transform"})
        EXPECT_FALSE(items[name]->isEnabled()) << name;
}

TEST_F(Vector_View_Test, ConvertCopiesTheChosenDimensionIntoADataVector) {
    TVector* lorenz = click_palette("Lorenz fractal");
    ASSERT_NE(lorenz, nullptr);
    // Starting from X makes the switch visible: converting Y leaves the source vector set to Y as
    // well.
    lorenz->set_dimension(dimension_x);
    select_only(lorenz);
    main->action("YDimension1")->trigger();
    ASSERT_EQ(vectors.count(), 2);
    auto* data = dynamic_cast<TData_Vector*>(vectors.find_vector_by_index(1));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->get_name(), "Data vector");
    EXPECT_EQ(data->get_size(), lorenz->get_size());
    EXPECT_EQ(lorenz->get_dimension(), dimension_y);
    // Values are counted from 1, so this samples the first, one inside and the last. They are
    // compared as float, which allows for rounding in the stored copy.
    for (std::int32_t i : {1, 500, lorenz->get_size()})
        EXPECT_FLOAT_EQ(static_cast<float>(data->get_value(i)), static_cast<float>(lorenz->get_value(i)));

    select_only(lorenz);
    main->action("ZDimension1")->trigger();
    // The name "Data vector" is taken by the first conversion, so the second gets a number.
    EXPECT_EQ(vectors.find_vector_by_index(2)->get_name(), "Data vector 1");
}

TEST_F(Vector_View_Test, DeleteRemovesTheFreeVectorsAndRefusesTheBoundOne) {
    TVector* bound = click_palette("Uniform noise");
    // The delete below takes this vector out of the list, so the pointer is not followed
    // afterwards.
    TVector* free_one = click_palette("Fibonacci numbers");
    const std::string bound_name = bound->get_name();
    // Binding the vector to the notes aspect is what makes the delete refuse it.
    main->workspace().bind_vector(aspect_notes, bound);
    view().selectAll();
    main->action("Delete2")->trigger();
    // One message for two selected vectors: the refusal of one does not stop the removal of the
    // other, which goes without comment.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0],
              "Sorry, but the vector you want to delete (" + bound_name +
                  ") is currently being used. Please remove the vector first (click on the button "
                  "and set vector to <none>), than you can delete it.");
    ASSERT_EQ(vectors.count(), 1);
    EXPECT_EQ(vectors.find_vector_by_index(0), bound);
    EXPECT_EQ(view().count(), 1);
    (void)free_one;
}

TEST_F(Vector_View_Test, ConstantVectorLeavesAtTheNextRedrawWithItsMessage) {
    auto data = std::make_unique<TData_Vector>(4);
    for (int i = 1; i <= 4; ++i)
        data->set_value(i, 7);
    data->set_name("Flat");
    // Minimum and maximum are both 7. Adding redraws the list, which drops the vector again before
    // the next line, so the returned pointer is not kept.
    view().add_vector(std::move(data));
    EXPECT_EQ(vectors.count(), 0);
    EXPECT_EQ(view().count(), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0],
              "Vector Flat has the same minimum and maximum. In order to function properly a vector "
              "should have different values. This vector will be removed.");
}

TEST_F(Vector_View_Test, RenameInPlaceGoesThroughTheContainerAndStaysUnique) {
    TVector* first = click_palette("Uniform noise");
    TVector* second = click_palette("Fibonacci numbers");
    main->workspace().bind_vector(aspect_notes, second);
    // Setting the entry's text has the same effect as a user finishing an edit in place: the view
    // passes the new name on to the container.
    view().item_of(second)->setText("Melody");
    EXPECT_EQ(second->get_name(), "Melody");
    // The notification of the rename reaches the window through the posted queue.
    ASSERT_TRUE(QTest::qWaitFor([&] { return aspect_caption(0) == "(&N) Melody"; }, 2000));
    EXPECT_EQ(row_text(1, 1), "Melody (Y)");

    // Names are compared without regard to case: "melody" clashes with "Melody" and becomes
    // "melody 1", and the entry is corrected to match.
    view().item_of(first)->setText("melody");
    EXPECT_EQ(first->get_name(), "melody 1");
    EXPECT_EQ(view().item_of(first)->text(), "melody 1");

    // A name of blanks is refused with a message, and the entry gets its old text back.
    view().item_of(first)->setText("   ");
    EXPECT_EQ(first->get_name(), "melody 1");
    EXPECT_EQ(view().item_of(first)->text(), "melody 1");
    EXPECT_FALSE(ui.messages.empty());

    // Its own name with blanks around it is no rename, and the entry drops the blanks.
    view().item_of(first)->setText("  melody 1 ");
    EXPECT_EQ(first->get_name(), "melody 1");
    EXPECT_EQ(view().item_of(first)->text(), "melody 1");
}

TEST_F(Vector_View_Test, SelectionStaysWithTheChosenVectorsWhenTheListIsRebuilt) {
    TVector* bound = click_palette("Uniform noise");
    TVector* doomed = click_palette("Fibonacci numbers");
    TVector* neighbour = click_palette("Logistic function");
    // Copied beforehand, so that the check after the deletes can look the vector up by name
    // instead of following a pointer that might be gone.
    const std::string neighbour_name = neighbour->get_name();
    main->workspace().bind_vector(aspect_notes, bound);
    // Start from a known selection, whatever adding the vectors left selected.
    view().clearSelection();
    view().item_of(bound)->setSelected(true);
    view().item_of(doomed)->setSelected(true);

    // The bound vector is refused, the other goes; the neighbour that moved up is not chosen by that.
    main->action("Delete2")->trigger();
    EXPECT_EQ(view().selected_vectors(), std::vector<TVector*>{bound});
    // If the selection had slid to the neighbour, this second delete would remove it. As it is,
    // just the bound vector is asked for and refused again, and both remain.
    main->action("Delete2")->trigger();
    ASSERT_NE(vectors.find_vector_by_name(neighbour_name), nullptr);
    EXPECT_EQ(vectors.count(), 2);
    EXPECT_EQ(view().selected_vectors(), std::vector<TVector*>{bound});
}

TEST_F(Vector_View_Test, LargeIconsShowWholeNames) {
    // Short names first: the cells once took the size of the first entry and cut the rest to one line.
    for (const char* name : {"Aa", "White Noise 1", "White Noise 2", "Fibonacci numbers of a bee"}) {
        TVector* vector = click_palette("Uniform noise");
        view().item_of(vector)->setText(name);
    }
    // The entries were renamed one by one after they were added; the rebuild lays them out again
    // with their final names.
    view().rebuild();
    ASSERT_TRUE(view().showing_icons());
    const QFontMetrics metrics = view().fontMetrics();
    for (int i = 0; i < view().count(); ++i) {
        QListWidgetItem* entry = view().item(i);
        SCOPED_TRACE(entry->text().toStdString());
        const QRect cell = view().visualItemRect(entry);
        // Measures the name as wrapped into the cell's width less 8 pixels. The height of 1000 is
        // no more than a roomy limit, so the result is the height the text really needs.
        const QRect text = metrics.boundingRect(QRect(0, 0, cell.width() - 8, 1000),
                                                Qt::TextWordWrap | Qt::TextWrapAnywhere, entry->text());
        EXPECT_GE(cell.height(), view().iconSize().height() + text.height());
        EXPECT_EQ(entry->toolTip(), entry->text());
    }
}

TEST_F(Vector_View_Test, PaletteFollowsTheKindsTableInPageOrder) {
    TVector_Choice& palette = main->vector_choice();
    ASSERT_GE(palette.count(), 1);
    EXPECT_EQ(palette.tabText(0), "1D Fractals");
    EXPECT_EQ(palette.currentIndex(), 0);
    std::vector<std::string> pages;
    for (const auto& entry : palette_buttons()) {
        QToolButton* button = palette.button(entry.hint);
        // A table entry whose kind does not exist must have no button, and an existing kind must
        // have one; the comparison checks both directions.
        const bool kind_exists = find_vector_kind(entry.type_word) != nullptr;
        EXPECT_EQ(button != nullptr, kind_exists) << entry.hint;
        if (!button) continue;
        EXPECT_EQ(button->toolTip().toStdString(), entry.hint);
        EXPECT_FALSE(button->icon().isNull()) << entry.hint;
        // Takes a page name once for a run of entries. Entries without a button are skipped above,
        // so a page made up of those is not expected as a tab. A page split into two runs would
        // count twice and fail the comparison below.
        if (pages.empty() || pages.back() != entry.page) pages.push_back(entry.page);
    }
    // Has to stop the test on a mismatch, as the loop below indexes pages by tab number.
    ASSERT_EQ(static_cast<int>(pages.size()), palette.count());
    for (int i = 0; i < palette.count(); ++i)
        EXPECT_EQ(palette.tabText(i).toStdString(), pages[static_cast<size_t>(i)]);
}

TEST_F(Vector_View_Test, PalettePicturesAreDrawnWhenTheirPageIsFirstShownAndLookAsIfDrawnAtOnce) {
    const int edge = vector_info().icon_size;
    // Everything the buttons' icons are asked for: both ratios of a dense screen, every mode a tool
    // button paints in.
    auto same_pixmaps = [edge](const QIcon& shown, const QIcon& eager) {
        for (qreal ratio : {1.0, 2.0})
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                const QPixmap got = shown.pixmap(QSize(edge, edge), ratio, mode);
                const QPixmap want = eager.pixmap(QSize(edge, edge), ratio, mode);
                // The ratio is compared as well as the pixels, since two equal images with
                // different ratios would be painted at different sizes.
                if (got.devicePixelRatio() != want.devicePixelRatio() || got.toImage() != want.toImage())
                    return false;
            }
        return true;
    };
    auto pages_drawn = [](const TVector_Choice& palette) {
        std::vector<bool> drawn;
        for (int i = 0; i < palette.count(); ++i)
            drawn.push_back(palette.page_drawn(i));
        return drawn;
    };
    // Set before the palette is built, because the pictures must look as if drawn at that moment.
    // The eager drawing below starts from the same 4321.
    random_set_state(4321);
    TVector_Choice palette;
    ASSERT_GE(palette.count(), 3);
    const std::vector<bool> none(static_cast<size_t>(palette.count()), false);
    EXPECT_EQ(pages_drawn(palette), none);
    // Showing the palette draws the page in front and no other.
    palette.show();
    std::vector<bool> expected = none;
    expected[0] = true;
    EXPECT_EQ(pages_drawn(palette), expected);
    // Out of page order: the Julia IIM sample on page 1 draws random numbers.
    palette.setCurrentIndex(2);
    palette.setCurrentIndex(1);
    expected[1] = expected[2] = true;
    EXPECT_EQ(pages_drawn(palette), expected);

    // Shown pages carry the drawn icons, hidden ones stand-ins that draw when asked: all look as if
    // drawn in page order when the palette was built.
    std::uint32_t eager_random_state = 4321;
    for (const auto& entry : palette_buttons()) {
        QToolButton* button = palette.button(entry.hint);
        // Entries without a button are passed over before any drawing, so they do not touch the
        // random state handed from picture to picture.
        if (!button) continue;
        SCOPED_TRACE(entry.hint);
        // The picture as it would be if it were drawn right away, in table order, at the palette's
        // own screen ratio.
        const QIcon eager(palette_picture(entry, edge, palette.devicePixelRatioF(), eager_random_state));
        ASSERT_FALSE(eager.isNull());
        EXPECT_TRUE(same_pixmaps(button->icon(), eager));
    }
}

TEST_F(Vector_View_Test, DrawingThePalettePicturesLeavesTheRandomSequenceAlone) {
    // Julia IIM and the random initialisations of the complex maps draw random numbers for their
    // samples; the next random vector must not depend on which pages were looked at.
    TVector_Choice palette;
    // Set after the palette is built, so the check covers the showing and the page changes.
    random_set_state(12345);
    palette.show();
    for (int i = 0; i < palette.count(); ++i)
        palette.setCurrentIndex(i);
    // Makes sure the pages were really drawn; otherwise an unchanged random state would prove
    // nothing.
    ASSERT_TRUE(palette.page_drawn(palette.count() - 1));
    EXPECT_EQ(random_state(), 12345u);
}

TEST_F(Vector_View_Test, LargePalettePicturesAreDrawnWithoutHandlingEvents) {
    // On a dense screen the samples are large enough to let the window breathe while they are drawn,
    // and they are drawn inside the buttons' paint: handled input would paint them again in there.
    TRecording_User_Interface recording;
    // Puts the recorder in place of the program's user interface for the rest of the test, so that
    // calls made during drawing are counted.
    TScoped_User_Interface scope(recording);
    std::uint32_t random_state = 1;
    int drawn = 0;
    for (const auto& entry : palette_buttons())
        if (find_vector_kind(entry.type_word) && !palette_picture(entry, 64, 2.0, random_state).isNull())
            ++drawn;
    // Guards against a loop that drew next to nothing, in which case zero event calls would be no
    // surprise.
    EXPECT_GT(drawn, 20);
    EXPECT_EQ(recording.process_events_calls, 0);
    // Drawing must also leave the installed interface as it found it.
    EXPECT_EQ(&user_interface(), &recording);
}

TEST_F(Vector_View_Test, PaletteWithoutAListRefusesTheVector) {
    // This palette stands alone and is not the main window's, so it has no list to add to.
    TVector_Choice palette;
    palette.add_to_list(create_vector("Uniform Noise", 10));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "Cannot add vector, no container present");
}

TEST_F(Vector_View_Test, DoubleClickAndEditOpenTheEditorOfTheKind) {
    // The title of the modal dialog that opened, closed again at once with Cancel.
    auto title_of_editor = [](const std::function<void()>& open) {
        QString title;
        // Queued first, since open blocks until the dialog closes. Capturing title by reference
        // works for the same reason. If no dialog comes up, the title stays empty and the
        // comparison fails.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                title = dialog->windowTitle();
                // Without this the modal loop would not end and open would not return.
                dialog->reject();
            }
        });
        open();
        return title.toStdString();
    };
    struct {
        const char* hint;
        const char* title;
    } const cases[] = {{"Logistic function", "Logistic editor"},
                       {"Henon fractal", "Henon editor"},
                       {"Julia set", "Julia editor"},
                       {"Insert Lindenmayer Fractal", "Lindenmayer Editor"}};
    for (const auto& c : cases) {
        TVector* vector = click_palette(c.hint);
        ASSERT_NE(vector, nullptr) << c.hint;
        // Taken afresh for each vector, as every round adds an entry at another place.
        const QRect place = view().visualItemRect(view().item_of(vector));
        auto double_click = [&] {
            // The first press picks the entry, as a real double-click's first half does.
            QTest::mousePress(view().viewport(), Qt::LeftButton, {}, place.center());
            QTest::mouseRelease(view().viewport(), Qt::LeftButton, {}, place.center());
            QTest::mouseDClick(view().viewport(), Qt::LeftButton, {}, place.center());
        };
        EXPECT_EQ(title_of_editor(double_click), c.title);
        select_only(vector);
        // The menu has to lead to the same editor as the double-click, so both are held against
        // the same title.
        EXPECT_EQ(title_of_editor([&] { main->action("Edit3")->trigger(); }), c.title);
    }
    const std::string numbers =
        title_of_editor([&] { main->vector_choice().button("Insert Numbers")->click(); });
    EXPECT_EQ(numbers, "Data Editor");
    // Cancelling the editors must not leave a message behind.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Vector_View_Test, ScreenshotsShowTheEditorOfAVector) {
    std::string error;
    // With an empty list there is no vector to edit, so the result is null.
    EXPECT_EQ(windows->show_window("editor", error), nullptr) << "no vector yet";
    click_palette("Henon fractal");
    click_palette("Julia set");
    // Without a name the first vector is taken, here the Henon fractal.
    QWidget* first = windows->show_window("editor", error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(first->windowTitle(), "Henon editor");
    // The text after the colon picks the vector, so this opens the second entry; a name that
    // matches none gives null, as the last check shows.
    QWidget* named = windows->show_window("editor:Julia", error);
    ASSERT_NE(named, nullptr) << error;
    EXPECT_EQ(named->windowTitle(), "Julia editor");
    EXPECT_EQ(windows->show_window("editor:Nothing", error), nullptr);
}
