// The editor dialogs as a user drives them through the vector list: opening, OK, Reset, Cancel, bad
// fields and previews, over a table of kinds; then what only one family has.
#include "Editor_Frame.h"
#include "Test_Application.h"
#include "Lindenmayer_Editor.h"
#include "User_Interface.h"
#include "User_Vector.h"
#include "Vector_1D.h"
#include "Vector_Choice.h"
#include "Vector_Complex_Map.h"
#include "Vector_Container.h"
#include "Vector_Dynamic_System.h"
#include "Vector_Editor_Registry.h"
#include "Vector_Kinds.h"
#include "Vector_Lindenmayer.h"
#include "Vector_List.h"
#include "Vector_View.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records texts as the model's fake does and lets a test act while a long drawing breathes.
class TBreathing_User_Interface : public TRecording_User_Interface {
public:
    // Empty by default. While set, it runs inside the code that called process_events, so a test
    // can click buttons in the middle of a drawing.
    std::function<void()> on_breathe;
    void process_events() override {
        TRecording_User_Interface::process_events();
        if (on_breathe) on_breathe();
    }
};

// The saved text stands for the whole state of a vector, so two equal texts mean that nothing
// stored differs. Where a vector is compared with a new one, the new one first gets the same name.
std::string section_of(TVector& vector) {
    TText_Writer file;
    vector.write_section(file);
    return file.text();
}

bool starts_with(const std::string& text, const std::string& start) {
    // Searching backwards from position 0 can only match at the start, so the rest of the text is
    // not scanned.
    return text.rfind(start, 0) == 0;
}

// The reason for the error stands between these two parts. It differs from kind to kind, so tests
// check only the fixed words around it.
const char* const reset_message_start = "The parameters you specified yields the following error: ";
const char* const reset_message_end = ". Sorry, but the vector has been reset.";
const char* const preview_failure_start = "This combination does not seem to work because of ";

// A field by its object name: line edits and text areas take the text, scroll bars the number.
void type_into(QDialog& dialog, const char* field, const QString& text) {
    // The first type that matches the name wins. Setting text from code emits textChanged but not
    // textEdited, so an editor sees it only through the former or when it reads the field.
    if (auto* line = dialog.findChild<QLineEdit*>(field)) return line->setText(text);
    if (auto* area = dialog.findChild<QPlainTextEdit*>(field)) return area->setPlainText(text);
    // A text that is not a number would set the bar to 0, or to the nearest value in its range.
    if (auto* bar = dialog.findChild<QScrollBar*>(field)) return bar->setValue(text.toInt());
    ADD_FAILURE() << "no field " << field;
}

void click(QDialog& dialog, const char* button) {
    // QAbstractButton covers push buttons and tool buttons alike. Clicking a disabled button does
    // nothing, so a step that has no effect may point to the button's state.
    auto* found = dialog.findChild<QAbstractButton*>(button);
    ASSERT_NE(found, nullptr) << button;
    found->click();
}

// Runs act on the editor once it is shown modally; a dialog that act leaves open is a failure and is
// closed, so that a failing test cannot hang.
void when_editor_opens(const std::function<void(TVector_Editor_Frame&)>& act) {
    // The zero timer fires only when an event loop runs, and the next one is the dialog's own. So
    // this must be called before the call that opens the editor, which blocks until the dialog
    // closes. The function is copied because this call returns long before it is used.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<TVector_Editor_Frame*>(modal);
        if (!dialog) {
            ADD_FAILURE() << "no editor open";
            // Some other dialog is closed as well, otherwise its modal loop would keep the test
            // waiting.
            if (auto* other = qobject_cast<QDialog*>(modal)) other->done(edit_cancel);
            return;
        }
        // A fatal assertion inside act leaves act only; the check that follows then closes the
        // dialog.
        act(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            dialog->done(edit_cancel);
        }
    });
}

struct TKind_Case {
    const char* type_word;
    const char* caption;
    // A name in hidden passes when the field is invisible and also when the dialog has no such
    // field.
    std::vector<const char*> shown, hidden;
    // What OK is tried with, and how to see that it arrived.
    const char* field;
    const char* typed;
    // Looks at the vector after OK, not at the dialog, so it shows that the typed text went all
    // the way through.
    std::function<bool(TVector&)> applied;
    // A text that makes OK fail, in this field.
    const char* bad_field;
    const char* bad_text;
    bool has_reset;
    // Reset and the vector list's reset give what a new vector of the kind has.
    bool resets_to_new;
    // A field text that makes the preview fail, when there is a preview.
    const char* failing_preview_field;
    const char* failing_preview_text;
    // True for kinds whose preview calls process_events while it draws. Only those can be stopped
    // halfway.
    bool preview_breathes;
    // The size after the Reset button. Rows that leave it out get 1000.
    std::int32_t reset_size = 1000;
};

// Gives a vector that the list will accept, as the palette would make it where that is possible.
std::unique_ptr<TVector> make(const std::string& type_word) {
    if (type_word == "Lindenmayer") return make_palette_lindenmayer();
    if (type_word == "User defined") {
        // Without a formula every element is 0, and the list drops a constant vector.
        auto user = std::make_unique<TUser_Vector>(1000);
        // Starting from 0 this gives 1, 2, 3 and so on. The table's OK case changes the step to 2,
        // and the third value then becomes 6.
        user->assign_formula(dimension_y, "Y+1", {});
        return user;
    }
    if (type_word == "Data") {
        auto data = create_vector("Data", 5);
        // Indices count from 1, and each value equals its index, so a test can tell whether an
        // element kept its place.
        for (int i = 1; i <= 5; ++i)
            data->set_value(i, i);
        return data;
    }
    // The kind's own palette size is used, and the type word must belong to a known kind because
    // the result is used unchecked.
    return create_vector(type_word, find_vector_kind(type_word)->palette_size);
}

long double parameter(TVector& vector, const char* name) {
    // Two families keep named parameters, each behind its own class. A vector of neither makes the
    // reference cast throw, which fails the test. The value stays long double, so it can be
    // compared exactly with literals such as 1.2L.
    if (auto* map = dynamic_cast<TVector_Dynamic_System*>(&vector)) return map->get_parameter(name);
    return dynamic_cast<T1D_Vector&>(vector).get_parameter(name);
}

// One row for each kind, read by the tests that loop over all editors. A new kind needs only a row
// here: a null failing_preview_field, a false has_reset or a false preview_breathes makes the
// matching test skip it.
const std::vector<TKind_Case>& kind_cases() {
    // The rows follow the member order of TKind_Case. Bad texts include a decimal comma, as in
    // "0,3", since fields take a point. The Data text splits at line ends, blanks and tabs, so
    // "4\n5 6\t7" is four values. A Julia size is a product: an X size of 60 with the Y size left
    // at 50 gives 3000 values, and the default of 50 by 50 gives the 2500 expected after Reset.
    static const std::vector<TKind_Case> cases = {
        {"White Noise",
         "White Noise editor",
         {"Parameter_Edit_0", "Parameter_Edit_1", "Button_Reset", "Preview"},
         {"Parameter_Edit_2", "Parameter_Edit_5"},
         "Parameter_Edit_0",
         "300",
         [](TVector& v) { return v.get_size() == 300; },
         "Parameter_Edit_1",
         "x1",
         true,
         true,
         nullptr,
         nullptr,
         false},
        {"Fibonacci 1D",
         "Fibonacci 1D editor",
         {"Parameter_Edit_0"},
         {"Parameter_Edit_1"},
         "Parameter_Edit_0",
         "20",
         [](TVector& v) { return v.get_size() == 20; },
         "Parameter_Edit_0",
         "",
         true,
         true,
         "Parameter_Edit_0",
         "50",
         false,
         32},
        {"fBM",
         "fBM editor",
         {"Parameter_Edit_3"},
         {"Parameter_Edit_4"},
         "Parameter_Edit_3",
         "0.5",
         [](TVector& v) { return parameter(v, "H") == 0.5L; },
         "Parameter_Edit_2",
         "r",
         true,
         true,
         "Parameter_Edit_2",
         "0",
         false},
        {"Henon",
         "Henon editor",
         {"Size_Edit", "X0_Edit", "Y0_Edit", "a_Edit", "b_Edit"},
         {"Z0_Edit", "c_Edit", "e_Edit"},
         "a_Edit",
         "1.2",
         [](TVector& v) { return parameter(v, "a") == 1.2L; },
         "b_Edit",
         "0,3",
         true,
         true,
         "X0_Edit",
         "zero",
         true},
        {"Lorenz",
         "Lorenz editor",
         {"Z0_Edit", "c_Edit"},
         {"d_Edit"},
         "Size_Edit",
         "500",
         [](TVector& v) { return v.get_size() == 500; },
         "Z0_Edit",
         "?",
         true,
         true,
         nullptr,
         nullptr,
         true},
        {"Gingerbreadman",
         "Gingerbreadman editor",
         {"X0_Edit", "Y0_Edit"},
         {"Z0_Edit", "a_Edit"},
         "X0_Edit",
         "0.5",
         [](TVector& v) { return parameter(v, "X0") == 0.5L; },
         "Y0_Edit",
         "-",
         true,
         true,
         nullptr,
         nullptr,
         true},
        {"User defined",
         "User Editor",
         {"Size_Edit", "Y_Formula_Edit", "Z_Initial_Edit", "e_Edit", "Plot_Lines"},
         {"Button_Reset", "Preview"},
         "Y_Formula_Edit",
         "Y+2",
         [](TVector& v) { return v.get_size() == 1000 && v.get_value(3) == 6; },
         "Y_Formula_Edit",
         "Y+",
         false,
         false,
         nullptr,
         nullptr,
         false},
        {"Data",
         "Data Editor",
         {"Data_Text", "Size_Edit", "Button_Resize", "Button_Paste"},
         {"Button_Reset"},
         "Data_Text",
         "4\n5 6\t7",
         [](TVector& v) { return v.get_size() == 4 && v.get_value(4) == 7; },
         "Data_Text",
         "1 two 3",
         false,
         false,
         nullptr,
         nullptr,
         false},
        {"Julia",
         "Julia editor",
         {"X_Min_Edit", "Y_Size_Edit", "Iter_Edit", "Method_Box", "Init_Box", "A_Edit", "B_Edit"},
         {"C_Edit"},
         "X_Size_Edit",
         "60",
         [](TVector& v) { return v.get_size() == 60 * 50; },
         "Iter_Edit",
         "many",
         true,
         true,
         "A_Edit",
         "1,5",
         true,
         2500},
        {"Mandelbrot",
         "Mandelbrot editor",
         {"Init_Box", "Iter_Edit"},
         {"A_Edit", "B_Edit", "C_Edit"},
         "Iter_Edit",
         "1000",
         [](TVector& v) {
             // 1000 is typed and 255 arrives: OK limits the iterations instead of reporting an
             // error.
             return dynamic_cast<TVector_Complex_Map&>(v).get_parameter(parameter_iterations) == 255;
         },
         "X_Max_Edit",
         "",
         true,
         true,
         nullptr,
         nullptr,
         true,
         2500},
        {"Lindenmayer",
         "Lindenmayer Editor",
         {"Rule_Window", "Start_Symbol_Selector", "Depth_Bar", "Angle_Bar", "Button_Open", "OKBtn"},
         {"Button_Reset", "Preview"},
         "Depth_Bar",
         "2",
         [](TVector& v) { return v.get_size() == 2 * 25; },
         "Rule_Window",
         "F = F G",
         false,
         false,
         nullptr,
         nullptr,
         false},
    };
    return cases;
}

class Vector_Editors_Test : public ::testing::Test {
protected:
    Vector_Editors_Test() {
        // The static makes the registration happen once in the process, however many tests
        // construct this fixture.
        static bool registered = (register_vector_editors(), true);
        (void)registered;
    }
    // The vectors are removed while the list and the view still exist, since members are destroyed
    // only after this body.
    ~Vector_Editors_Test() override { vectors.cleanup(); }

    // Goes through the view, as the user's own additions do, and hands over ownership. The view
    // may refuse a vector, for instance a constant one; the exception then ends the test with the
    // last message shown.
    TVector& add(std::unique_ptr<TVector> vector) {
        TVector* added = view.add_vector(std::move(vector));
        if (!added) throw std::runtime_error("not added: " + (ui.messages.empty() ? "" : ui.messages.back()));
        return *added;
    }

    // A name of the user's own, which a reset must keep.
    std::string rename(TVector& vector, const std::string& kind) {
        const std::string name = "tune of " + kind;
        // The container is renamed directly, so the view has to be rebuilt to follow.
        vectors.rename_vector(vector.get_name(), name);
        view.rebuild();
        return name;
    }

    // Runs the vector list's Edit on the vector; act works on the dialog while it is open and must
    // close it.
    void edit(TVector& vector, const std::function<void(TVector_Editor_Frame&)>& act) {
        // Edit works on the selection, so exactly this vector is selected. Its item is looked up
        // on each call, because a rebuild may have replaced it.
        view.clearSelection();
        view.item_of(&vector)->setSelected(true);
        view.setCurrentItem(view.item_of(&vector));
        // Stays false when no editor appeared, so a silent failure to open is noticed.
        bool acted = false;
        // The captured references stay valid because edit_selected returns only after the dialog
        // has closed.
        when_editor_opens([&](TVector_Editor_Frame& dialog) {
            acted = true;
            act(dialog);
        });
        view.edit_selected();
        EXPECT_TRUE(acted);
    }

    // Members are constructed in this order: the application must exist before the view, which is
    // a widget, and the view needs the list, which needs the container.
    QApplication& app = test_application();
    TBreathing_User_Interface ui;
    TScoped_User_Interface ui_scope{ui};
    TVector_Container vectors;
    TVector_List list{vectors};
    TVector_View view{list};
};

TEST_F(Vector_Editors_Test, EveryKindOpensWithItsFields) {
    for (const TKind_Case& c : kind_cases()) {
        SCOPED_TRACE(c.type_word);
        TVector& vector = add(make(c.type_word));
        // Visibility means something only while the dialog is shown, so the fields are checked
        // from inside it.
        edit(vector, [&](TVector_Editor_Frame& dialog) {
            EXPECT_EQ(dialog.windowTitle().toStdString(), c.caption);
            for (const char* name : c.shown) {
                auto* widget = dialog.findChild<QWidget*>(name);
                EXPECT_TRUE(widget && widget->isVisible()) << name;
            }
            for (const char* name : c.hidden) {
                auto* widget = dialog.findChild<QWidget*>(name);
                EXPECT_TRUE(!widget || !widget->isVisible()) << name;
            }
            dialog.reject();
        });
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Vector_Editors_Test, OkAppliesAndCancelChangesNothing) {
    for (const TKind_Case& c : kind_cases()) {
        SCOPED_TRACE(c.type_word);
        TVector& vector = add(make(c.type_word));
        const std::string before = section_of(vector);
        // Cancel comes first, on the same vector and with the same text that OK gets afterwards.
        // That way the later change can only come from OK.
        edit(vector, [&](TVector_Editor_Frame& dialog) {
            type_into(dialog, c.field, c.typed);
            dialog.cancel_button()->click();
        });
        EXPECT_EQ(section_of(vector), before);
        edit(vector, [&](TVector_Editor_Frame& dialog) {
            type_into(dialog, c.field, c.typed);
            dialog.ok_button()->click();
        });
        EXPECT_TRUE(c.applied(vector));
        EXPECT_FALSE(vector.is_changed()) << "the list redrew the icon";
    }
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
}

TEST_F(Vector_Editors_Test, ResetGivesTheDefaultsUnderTheSameName) {
    for (const TKind_Case& c : kind_cases()) {
        if (!c.has_reset) continue;
        SCOPED_TRACE(c.type_word);
        TVector& vector = add(make(c.type_word));
        // The first edit moves the vector away from its defaults; otherwise a Reset that did
        // nothing would pass.
        edit(vector, [&](TVector_Editor_Frame& dialog) {
            type_into(dialog, c.field, c.typed);
            dialog.ok_button()->click();
        });
        const std::string tune = rename(vector, c.type_word);
        edit(vector, [&](TVector_Editor_Frame& dialog) {
            // The typed text must have no influence, as Reset takes the defaults and not the
            // fields. The button also has to close the dialog.
            type_into(dialog, c.field, "1");
            click(dialog, "Button_Reset");
        });
        // The size returns to the default too: for Fibonacci 1D from the typed 20 back to 32.
        EXPECT_EQ(vector.get_size(), c.reset_size);
        auto fresh = create_vector(c.type_word, c.reset_size);
        fresh->set_name(tune);
        EXPECT_EQ(section_of(vector), section_of(*fresh));
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Vector_Editors_Test, ABadFieldResetsTheVectorWithTheListsMessage) {
    for (const TKind_Case& c : kind_cases()) {
        SCOPED_TRACE(c.type_word);
        // Messages are counted for each kind, so those of the previous kind must go.
        ui.messages.clear();
        TVector& vector = add(make(c.type_word));
        const std::string tune = rename(vector, c.type_word);
        // Remembered before the edit, because the list's reset builds the new vector at the size
        // the old one had.
        const std::int32_t size = vector.get_size();
        edit(vector, [&](TVector_Editor_Frame& dialog) {
            type_into(dialog, c.bad_field, c.bad_text);
            dialog.ok_button()->click();
        });
        // Fatal, since the next line reads the first message.
        ASSERT_EQ(ui.messages.size(), 1u);
        const std::string& message = ui.messages[0];
        EXPECT_TRUE(starts_with(message, reset_message_start)) << message;
        EXPECT_NE(message.find(reset_message_end), std::string::npos) << message;
        EXPECT_EQ(vector.get_name(), tune);
        // Kinds whose reset does not give the contents of a new vector are checked for message and
        // name only.
        if (c.resets_to_new) {
            auto fresh = create_vector(c.type_word, size);
            fresh->set_name(tune);
            EXPECT_EQ(section_of(vector), section_of(*fresh));
        }
    }
}

TEST_F(Vector_Editors_Test, AFailingPreviewShowsWhyAndRestores) {
    for (const TKind_Case& c : kind_cases()) {
        if (!c.failing_preview_field) continue;
        SCOPED_TRACE(c.type_word);
        ui.messages.clear();
        TVector& vector = add(make(c.type_word));
        const std::string before = section_of(vector);
        edit(vector, [&](TVector_Editor_Frame& dialog) {
            // The text is left in the field afterwards. It is the vector that must be restored,
            // not the dialog's input.
            type_into(dialog, c.failing_preview_field, c.failing_preview_text);
            dialog.preview_button()->click();
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_TRUE(starts_with(ui.messages[0], preview_failure_start)) << ui.messages[0];
            // The preview works on the edited vector itself, so a failure halfway must put the old
            // state back before the user goes on.
            EXPECT_EQ(section_of(vector), before);
            EXPECT_EQ(dialog.preview_button()->text(), "&Preview");
            // These buttons are disabled while a preview runs, and a failure has to release them
            // as a normal end does.
            EXPECT_TRUE(dialog.ok_button()->isEnabled() && dialog.cancel_button()->isEnabled() &&
                        dialog.reset_button()->isEnabled());
            dialog.reject();
        });
        EXPECT_FALSE(vector.is_previewing());
    }
}

TEST_F(Vector_Editors_Test, ARunningPreviewStopsOnItsButton) {
    for (const TKind_Case& c : kind_cases()) {
        if (!c.preview_breathes) continue;
        SCOPED_TRACE(c.type_word);
        TVector& vector = add(make(c.type_word));
        const std::string before = section_of(vector);
        edit(vector, [&](TVector_Editor_Frame& dialog) {
            // A different drawing from the one the dialog opened with, so that restoring shows.
            type_into(dialog, c.field, c.typed);
            // The first breath clears the box; the second comes from inside the drawing.
            int breaths = 0;
            // -1 means not stopped yet. From the stop on it counts breaths, and it must stay at 0.
            int breaths_after_stop = -1;
            // The function holds references to locals of this lambda and is called from within the
            // preview click further down.
            ui.on_breathe = [&] {
                if (breaths_after_stop >= 0) {
                    ++breaths_after_stop;
                    return;
                }
                // Breath 1 makes the counter 1 and returns; breath 2 makes it 2 and goes on to the
                // checks.
                if (++breaths < 2) return;
                EXPECT_TRUE(vector.is_previewing());
                EXPECT_EQ(dialog.preview_button()->text(), "Sto&p");
                EXPECT_FALSE(dialog.ok_button()->isEnabled() || dialog.cancel_button()->isEnabled() ||
                             dialog.reset_button()->isEnabled());
                dialog.reject(); // Escape and the close button only stop
                EXPECT_TRUE(dialog.isVisible());
                EXPECT_FALSE(vector.is_previewing());
                // The preview has already been stopped here, but its drawing is still on the call
                // stack. A further click at this point must not set it going again.
                dialog.preview_button()->click();
                breaths_after_stop = 0;
            };
            dialog.preview_button()->click();
            // Cleared before the counters go out of scope, as later drawings breathe too.
            ui.on_breathe = nullptr;
            EXPECT_EQ(breaths_after_stop, 0) << "the drawing went on after the stop";
            EXPECT_EQ(dialog.preview_button()->text(), "&Preview");
            EXPECT_TRUE(dialog.ok_button()->isEnabled());
            // The typed value was never confirmed, so the vector must be back at its state from
            // before the preview, although the field still holds the new text.
            EXPECT_EQ(section_of(vector), before);
            dialog.reject();
        });
        // Checked once more after closing, so that leaving the dialog does not bring the preview's
        // values back.
        EXPECT_EQ(section_of(vector), before);
    }
    EXPECT_TRUE(ui.messages.empty());
}

// --- what one family has ---

TEST_F(Vector_Editors_Test, DataEditorAsksBeforeManyZeros) {
    // All cases start from the five values 1 to 5. Going to 200 would append 195 zeros, so the
    // user is asked, and a refusal leaves the size at 5. Going to 3 cuts the data and needs no
    // question.
    struct {
        const char* wanted;
        bool asks;
        TAnswer answer;
        std::int32_t size_after;
    } const cases[] = {{"200", true, TAnswer::ok, 200},
                       {"200", true, TAnswer::cancel, 5},
                       {"105", false, TAnswer::ok, 105},
                       {"3", false, TAnswer::ok, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.wanted) + (c.answer == TAnswer::ok ? " ok" : " cancel"));
        ui.questions.clear();
        // Assigning replaces the whole queue, so an answer that the previous case did not need
        // cannot slip into this one.
        ui.answers = {c.answer};
        TVector& vector = add(make("Data"));
        edit(vector, [&](TVector_Editor_Frame& dialog) {
            type_into(dialog, "Size_Edit", c.wanted);
            // Resize changes the text in the dialog, and only the OK that follows carries it over
            // to the vector.
            click(dialog, "Button_Resize");
            dialog.ok_button()->click();
        });
        EXPECT_EQ(ui.questions,
                  c.asks ? std::vector<std::string>{"Is it OK to add 100 or more zero values to this file?"}
                         : std::vector<std::string>{});
        EXPECT_EQ(vector.get_size(), c.size_after);
        // The second value is kept whether the data grows, shrinks or stays as it was.
        EXPECT_EQ(vector.get_value(2), 2);
    }
}

TEST_F(Vector_Editors_Test, DataEditorSavesAndOpensNumberFiles) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("numbers.prn").toStdString();
    TVector& vector = add(make("Data"));
    // Used in this order: one save, one open of the same file, and one open of a file that does
    // not exist.
    ui.files = {path, path, folder.filePath("missing.prn").toStdString()};
    edit(vector, [&](TVector_Editor_Frame& dialog) {
        type_into(dialog, "Data_Text", "7 8 9");
        click(dialog, "Button_Save");
        // The text is replaced after saving, so the three values seen next can only come from the
        // file.
        type_into(dialog, "Data_Text", "1");
        click(dialog, "Button_Open");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("Size_Edit")->text(), "3");
        // A failed open must leave the text alone: the OK below still delivers 7 8 9.
        click(dialog, "Button_Open");
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(
            starts_with(ui.messages[0], "Cannot open: " + folder.filePath("missing.prn").toStdString()))
            << ui.messages[0];
        dialog.ok_button()->click();
    });
    EXPECT_EQ(vector.get_size(), 3);
    EXPECT_EQ(vector.get_value(3), 9);
}

TEST_F(Vector_Editors_Test, UserEditorStaysOpenWithoutAYFormula) {
    TVector& vector = add(make("User defined"));
    const std::string before = section_of(vector);
    edit(vector, [&](TVector_Editor_Frame& dialog) {
        // Blanks alone count as no formula. Unlike the broken formula in the table, which resets
        // the vector and closes the editor, this keeps the dialog open for another try.
        type_into(dialog, "Y_Formula_Edit", "  ");
        dialog.ok_button()->click();
        EXPECT_TRUE(dialog.isVisible());
        type_into(dialog, "Y_Formula_Edit", "Y+1");
        // The formula is fine now, so the second refusal comes from the number in this field.
        type_into(dialog, "b_Edit", "1..5");
        dialog.ok_button()->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    });
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0], "You must at least provide for a formula for Y");
    EXPECT_NE(ui.messages[1].find("(EConvertError)"), std::string::npos) << ui.messages[1];
    EXPECT_EQ(section_of(vector), before);
}

TEST_F(Vector_Editors_Test, LindenmayerAxiomListReportsBadRules) {
    struct {
        const char* rules;
        std::vector<std::string> messages;
        QStringList axioms;
    } const cases[] = {
        {"G = G F\nF = F F", {}, {"F", "G"}},
        {"F = F F\nF = G",
         {"Each production should have a unique start symbol. Symbol \"F\" appears more than one time"},
         {"F"}},
        {"F = F F\n\nG = G", {"Production is not of type: <symbol> = <production> in line 2"}, {"F"}},
    };
    TVector& vector = add(make("Lindenmayer"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rules);
        ui.messages.clear();
        edit(vector, [&](TVector_Editor_Frame& dialog) {
            type_into(dialog, "Rule_Window", c.rules);
            auto* axioms = dialog.findChild<QComboBox*>("Start_Symbol_Selector");
            // The list is checked after its popup has been opened, the way a user would ask for
            // it. It is hidden at once so that it does not cover the dialog.
            axioms->showPopup();
            axioms->hidePopup();
            QStringList offered;
            for (int i = 0; i < axioms->count(); ++i)
                offered << axioms->itemText(i);
            EXPECT_EQ(offered, c.axioms);
            dialog.reject();
        });
        EXPECT_EQ(ui.messages, c.messages);
    }
}

TEST_F(Vector_Editors_Test, LindenmayerRulesGoToAFileAndBack) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("plant.l").toStdString();
    TVector& vector = add(make("Lindenmayer"));
    ui.files = {path, path};
    edit(vector, [&](TVector_Editor_Frame& dialog) {
        type_into(dialog, "Depth_Bar", "3");
        type_into(dialog, "Rule_Window", "F = F - F");
        click(dialog, "Button_Save");
        // Depth and rules are both changed after saving, so that the values checked below must
        // have been read from the file.
        type_into(dialog, "Depth_Bar", "6");
        type_into(dialog, "Rule_Window", "");
        click(dialog, "Button_Open");
        EXPECT_EQ(dialog.findChild<QLabel*>("Depth_Label")->text(), "3");
        // The rule comes back with a blank after its last symbol, because it is written out anew
        // from its symbols.
        EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("Rule_Window")->toPlainText(), "F = F - F ");
        dialog.ok_button()->click();
    });
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
    auto* lindenmayer = dynamic_cast<TLindenmayer_Vector*>(&vector);
    EXPECT_EQ(lindenmayer->get_depth(), 3);
    // The rule turns each F into two, so the lines go 1, 2, 4, 8 in three steps, and each line
    // takes two values.
    EXPECT_EQ(lindenmayer->get_size(), 2 * 8) << "2^3 lines";
    EXPECT_EQ(lindenmayer->get_angle(), 26) << "the bar holds whole degrees";
}

TEST_F(Vector_Editors_Test, PaletteButtonsThatOpenAnEditorFirst) {
    TVector_Choice palette;
    palette.set_vector_list(&view);
    // The buttons depend on the palette having a vector list, which is set just above.
    for (const char* hint : {"Insert Numbers", "Insert User defined Fractal"})
        EXPECT_TRUE(palette.button(hint)->isEnabled()) << hint;

    // The timer is set before the click, because the click returns only after the editor has
    // closed.
    auto run_palette = [&](const char* hint, const std::function<void(TVector_Editor_Frame&)>& act) {
        when_editor_opens(act);
        palette.button(hint)->click();
    };
    run_palette("Insert Numbers", [](TVector_Editor_Frame& dialog) {
        // OK closes the editor here too, but a single value adds nothing to the container and, as
        // the last check shows, gives no message.
        type_into(dialog, "Data_Text", "3");
        dialog.ok_button()->click();
    });
    EXPECT_EQ(vectors.count(), 0) << "one number is not a vector";
    run_palette("Insert Numbers", [](TVector_Editor_Frame& dialog) {
        type_into(dialog, "Data_Text", "3 1 4");
        dialog.ok_button()->click();
    });
    ASSERT_EQ(vectors.count(), 1);
    // The first attempt left nothing behind, so this vector has index 0.
    EXPECT_EQ(vectors.find_vector_by_index(0)->get_size(), 3);
    run_palette("Insert User defined Fractal", [](TVector_Editor_Frame& dialog) {
        type_into(dialog, "Y_Formula_Edit", "Y*0.9+1");
        dialog.ok_button()->click();
    });
    ASSERT_EQ(vectors.count(), 2);
    EXPECT_EQ(vectors.find_vector_by_index(1)->get_type_word(), "User defined");
    // Only the formula was typed, so the size is the one the editor offers by itself.
    EXPECT_EQ(vectors.find_vector_by_index(1)->get_size(), 1000);
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
