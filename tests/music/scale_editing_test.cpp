/*
 * Drives a scale editor over a container of scales and checks when ticked boxes, tonica, dominant
 * and names reach the stored scales. The fixture routes prompts and messages to a recording
 * interface: tests push an answer into its inputs before a call that prompts, and read its
 * messages afterwards. Most tests open a row first, since the boxes show one row at a time and are
 * written back when the editor moves on or accepts. Messages pile up over a whole test, so
 * comparing the complete vector also shows that nothing else was reported.
 */
#include "Musical_Scale_Editing.h"

#include "Musical_Scale.h"
#include "Scale_Container.h"
#include "User_Interface.h"

#include <gtest/gtest.h>

namespace {

const char* const unticked_message =
    "You have not checked one note in the current scale. Please check one or more notes or delete the scale.";

class Scale_Editing_Test : public ::testing::Test {
protected:
    // Fixes the rows the tests refer to by number: 0 Major, 1 Minor, 2 Blues. The editor member is
    // constructed before this body runs, so it first holds an empty list and has to pick the
    // scales up in open().
    Scale_Editing_Test() {
        scales.add_scale("Major", major_scale_definition);
        scales.add_scale("Minor", minor_scale_definition);
        scales.add_scale("Blues", "c:g: 3 2 1 1 3 2");
    }
    // Reads the names from the container itself, so that they can be checked apart from
    // editor.names().
    std::vector<std::string> listed() const {
        std::vector<std::string> names;
        for (int i = 0; i < scales.count(); ++i)
            names.push_back(scales.name_at(i));
        return names;
    }
    // Changes the boxes only; the stored scale keeps its notes until the editor writes the boxes
    // back.
    void untick_all() {
        for (int p = 0; p < 12; ++p)
            editor.set_box(p, false);
    }

    // Declaration order is construction order: the interface must exist before the scope that
    // refers to it, and the container before the editor. Destruction runs the other way round.
    TRecording_User_Interface ui;
    TScoped_User_Interface scope{ui};
    TScale_Container scales;
    TMusical_Scale_Editing editor{scales};
};

TEST_F(Scale_Editing_Test, AnEmptyListHasNothingToEdit) {
    TScale_Container none;
    TMusical_Scale_Editing empty(none);
    EXPECT_FALSE(empty.open(0));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"There are no scales to edit"});
}

TEST_F(Scale_Editing_Test, TheBoxesMakeTheDefinitionFromTheTonica) {
    ASSERT_TRUE(editor.open(1));
    EXPECT_EQ(editor.tonica(), 9);
    EXPECT_EQ(editor.dominant(), 4);
    EXPECT_EQ(editor.scale_text_from_boxes(), minor_scale_definition);
    untick_all();
    // Counted from tonica 0, these boxes lie 2 2 1 2 2 2 apart, and the last 1 leads from 11 back
    // to the octave, so the steps add up to 12.
    for (int p : {0, 2, 4, 5, 7, 9, 11})
        editor.set_box(p, true);
    editor.set_tonica(0);
    editor.set_dominant(7);
    EXPECT_EQ(editor.scale_text_from_boxes(), "c:g: 2 2 1 2 2 2 1");
}

TEST_F(Scale_Editing_Test, MovingOnWritesTheBoxesAndIsRefusedWithoutATickedBox) {
    ASSERT_TRUE(editor.open(2));
    // Blues holds 0, 3, 5, 6, 7 and 10, so note 1 can be a member afterwards only if select()
    // wrote the boxes back.
    editor.set_box(1, true);
    ASSERT_TRUE(editor.select(0));
    EXPECT_TRUE(scales.scale_at(2)->is_member(1));
    EXPECT_EQ(editor.boxes()[1], false); // now showing C major

    untick_all();
    // A refused move must leave both the row and the stored scale as they were, even though all
    // boxes are now empty.
    EXPECT_FALSE(editor.select(1));
    EXPECT_EQ(editor.row(), 0);
    EXPECT_EQ(ui.messages, std::vector<std::string>{unticked_message});
    EXPECT_EQ(scales.scale_at(0)->format_scale(), major_scale_definition);
}

TEST_F(Scale_Editing_Test, TonicaAndDominantMoveWithoutTransposingTheNotes) {
    ASSERT_TRUE(editor.open(0));
    editor.set_tonica(2);
    editor.set_dominant(9);
    // Read without select() or accept(), so the two setters must store at once. Transposing C
    // major up by two would have dropped note 0 and brought in note 1.
    TMusical_Scale& major = *scales.scale_at(0);
    EXPECT_EQ(major.tonica(), 2);
    EXPECT_EQ(major.dominant(), 9);
    EXPECT_TRUE(major.is_member(0));
    EXPECT_FALSE(major.is_member(1));
}

TEST_F(Scale_Editing_Test, CreateMakesAnEmptyScaleUnderAUniqueName) {
    ASSERT_TRUE(editor.open(2));
    editor.set_box(1, true); // written into Blues before the new scale comes
    ui.inputs.push_back("Major");
    editor.create_scale();
    EXPECT_EQ(ui.prompts, std::vector<std::string>{"Name"});
    EXPECT_EQ(listed(), (std::vector<std::string>{"Major", "Minor", "Blues", "Major 1"}));
    EXPECT_EQ(editor.names().back(), "Major 1");
    EXPECT_EQ(editor.row(), 3);
    EXPECT_EQ(editor.boxes(), (std::array<bool, 12>{}));
    EXPECT_EQ(editor.tonica(), 0);
    EXPECT_EQ(editor.dominant(), 7);
    EXPECT_TRUE(scales.scale_at(2)->is_member(1));

    // An empty answer adds nothing; the new scale, still without a ticked box, is the current row
    // here.
    ui.inputs.push_back(std::string());
    editor.create_scale();
    EXPECT_EQ(scales.count(), 4);
}

TEST_F(Scale_Editing_Test, RenameTakesOneToNineteenCharactersAndSparesMajorAndMinor) {
    struct Case {
        const char* answer;
        const char* listed;
    };
    // The answers are applied one after another to the same row, so a refused one must show the
    // name left by the case before it. "minor" becomes "minor 1" because the comparison with
    // "Minor" ignores case.
    const Case cases[] = {
        {"Twelve tone", "Twelve tone"},
        {"12345678901234567890", "Twelve tone"}, // twenty characters: nothing happens
        {"", "Twelve tone"},
        {"1234567890123456789", "1234567890123456789"},
        {"minor", "minor 1"}, // the list's names stay unique
    };
    ASSERT_TRUE(editor.open(2));
    for (const Case& c : cases) {
        ui.inputs.push_back(std::string(c.answer));
        editor.rename_scale();
        EXPECT_EQ(scales.name_at(2), c.listed) << c.answer;
        EXPECT_EQ(editor.names()[2], c.listed) << c.answer;
    }
    // Renaming changes the list's entry, not the name held by the scale object.
    EXPECT_EQ(scales.scale_at(2)->name(), "Blues");

    editor.select(1);
    editor.rename_scale();
    editor.delete_scale();
    EXPECT_EQ(ui.messages, (std::vector<std::string>{"Major and Minor scale cannot be renamed",
                                                     "Major and Minor scale cannot be deleted"}));
    EXPECT_EQ(scales.count(), 3);
}

TEST_F(Scale_Editing_Test, DeletingSelectsTheRowBeforeAtTheEndElseTheFirst) {
    scales.add_scale("Whole tone", "c:g: 2 2 2 2 2 2");
    ASSERT_TRUE(editor.open(3));
    editor.delete_scale();
    EXPECT_EQ(editor.row(), 2);
    EXPECT_EQ(editor.names(), (std::vector<std::string>{"Major", "Minor", "Blues"}));
    EXPECT_EQ(editor.scale_text_from_boxes(), "c:g: 3 2 1 1 3 2");

    scales.add_scale("Whole tone", "c:g: 2 2 2 2 2 2");
    // The list has grown outside the editor, so it is opened again. Row 2 now has a row behind it,
    // and deleting it selects row 0; before, row 3 was the last and the selection went to row 2.
    ASSERT_TRUE(editor.open(2));
    editor.delete_scale();
    EXPECT_EQ(editor.row(), 0);
    EXPECT_EQ(listed(), (std::vector<std::string>{"Major", "Minor", "Whole tone"}));
}

TEST_F(Scale_Editing_Test, TestPlaysUpToTheOctaveAndStartsAgain) {
    ASSERT_TRUE(editor.open(0));
    ASSERT_EQ(editor.start_test(), 60);
    // start_test() only announces the first note, 60 plus the tonica, and the first tick returns
    // it again. Major has seven notes and the octave 72, so ticks nine and ten are 60 and 62.
    std::vector<int> played;
    for (int i = 0; i < 10; ++i)
        played.push_back(editor.test_tick());
    EXPECT_EQ(played, (std::vector<int>{60, 62, 64, 65, 67, 69, 71, 72, 60, 62}));

    ASSERT_TRUE(editor.select(1));
    ASSERT_EQ(editor.start_test(), 69);
    played.clear();
    for (int i = 0; i < 9; ++i)
        played.push_back(editor.test_tick());
    EXPECT_EQ(played, (std::vector<int>{69, 71, 72, 74, 76, 77, 79, 81, 69}));

    untick_all();
    EXPECT_EQ(editor.start_test(), -1);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"There are no notes to play"});
}

TEST_F(Scale_Editing_Test, OkWritesTheBoxesAndALoneTonicaIsRefused) {
    ASSERT_TRUE(editor.open(2));
    untick_all();
    // Blues keeps its tonica c and dominant g, so boxes 0, 3 and 7 give the steps 3, 4 and 5, the
    // last from 7 up to 12.
    for (int p : {0, 3, 7})
        editor.set_box(p, true);
    editor.accept();
    EXPECT_EQ(scales.scale_at(2)->format_scale(), "c:g: 3 4 5");

    untick_all();
    editor.set_box(0, true);
    editor.accept();
    EXPECT_EQ(scales.scale_at(2)->format_scale(), "c:g: 3 4 5");
    EXPECT_EQ(ui.messages.size(), 1u);
}

} // namespace
