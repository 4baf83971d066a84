/*
 * Tests the logic behind the rule editor without opening a window. Rules, depth and angle become
 * an editor state, the tests change that state as a user would, and the result is collected,
 * applied to a vector or saved to a file. Lambdas play the dialog: they get the state and return
 * the button pressed. Messages to the user go to a recording interface, while failed builds arrive
 * as exceptions.
 */
#include "Lindenmayer_Editor_Logic.h"
#include "Lindenmayer_Error.h"
#include "User_Interface.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

class Lindenmayer_Editor : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string path(const char* file) const { return (folder / file).string(); }

    // One folder per test and process: CTest runs the tests of this file side by side.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("lindenmayer_editor_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "_" + std::to_string(::getpid()));
    // Declared before scope, which is constructed from it: members are built in this order and
    // destroyed in reverse, so the recorder outlives its use.
    TRecording_User_Interface ui;
    TScoped_User_Interface scope{ui};
};

// Halves go to the even neighbour, so 24.5 gives 24 but 25.5 gives 26. Values off the bar are held
// at its ends: -30 becomes 0 and 400 becomes 360. The label is padded to four characters.
TEST_F(Lindenmayer_Editor, ShowRulesHoldsTheAngleInWholeDegrees) {
    struct Case {
        long double angle;
        int degrees;
        const char* label;
    };
    const std::vector<Case> cases{
        {25.7L, 26, "  26"},   {24.5L, 24, "  24"}, {25.5L, 26, "  26"}, {0, 0, "   0"},
        {359.6L, 360, " 360"}, {-30, 0, "   0"},    {400, 360, " 360"}, // the bar holds 0 to 360
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.angle));
        TLindenmayer_Editor_State state = show_rules(palette_rule_lines(), 4, c.angle);
        EXPECT_EQ(state.angle_bar, c.degrees);
        EXPECT_EQ(state.editing_angle, c.degrees);
        EXPECT_EQ(state.angle_label, c.label);
    }
    // The first line is the axiom and goes into the drop-down list; the rest, empty lines
    // included, fills the rule window.
    TLindenmayer_Editor_State state = show_rules({"X", "X = F", "", "F = F F"}, 7, 90);
    EXPECT_EQ(state.rule_window, (std::vector<std::string>{"X = F", "", "F = F F"}));
    EXPECT_EQ(state.axioms, std::vector<std::string>{"X"});
    EXPECT_EQ(state.selected_axiom, 0);
    EXPECT_EQ(state.editing_depth, 7);
    EXPECT_EQ(state.depth_bar, 7);
    EXPECT_EQ(state.depth_label, "7");
    // Moving a bar has to carry the edited value and the label along. The depth label is not
    // padded, the angle label is.
    change_depth_bar(state, 12);
    change_angle_bar(state, 5);
    EXPECT_EQ(state.editing_depth, 12);
    EXPECT_EQ(state.depth_label, "12");
    EXPECT_EQ(state.angle_label, "   5");
}

TEST_F(Lindenmayer_Editor, CheckRulesOffersHeadsUpToTheFirstProblem) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<std::string> heads;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases{
        {{"G = F G", "F = F F"}, {"F", "G"}, {}},
        {{"F = F", "G = G", "F = G F"},
         {"F", "G"},
         {"Each production should have a unique start symbol. Symbol \"F\" appears more than one time"}},
        {{"F = F", "", "G = G"}, {"F"}, {"Production is not of type: <symbol> = <production> in line 2"}},
        {{"F = F", "G =", "H = H"}, {"F"}, {"Production is not of type: <symbol> = <production> in line 2"}},
        {{"= F"}, {}, {"Production is not of type: <symbol> = <production> in line 1"}},
        {{"F F"}, {}, {"Production is not of type: <symbol> = <production> in line 1"}},
        {{}, {}, {}},
    };
    for (const Case& c : cases) {
        // back() on an empty vector is undefined, and the last case has no lines.
        SCOPED_TRACE(c.lines.empty() ? "(empty)" : c.lines.back());
        // The recorder serves all cases of the loop; without clearing, messages of earlier cases
        // would spoil the comparison.
        ui.messages.clear();
        EXPECT_EQ(check_rules(c.lines), c.heads);
        EXPECT_EQ(ui.messages, c.messages);
    }
}

TEST_F(Lindenmayer_Editor, CollectRulesNeedsASelectedAxiom) {
    TLindenmayer_Editor_State state = show_rules({"F", "F = F F", "", "G = F"}, 3, 45);
    // Collecting puts the selected axiom in front of the rule window again, so the four lines
    // return as they went in, with the empty one in its place.
    TCollected_Rules rules = collect_rules(state);
    EXPECT_EQ(rules.rule_lines, (std::vector<std::string>{"F", "F = F F", "", "G = F"}));
    EXPECT_EQ(rules.depth, 3);
    EXPECT_EQ(rules.angle, 45);
    state.axioms = check_rules(state.rule_window); // the drop-down refills the list ...
    state.selected_axiom = -1;                     // ... and nothing is chosen yet
    try {
        collect_rules(state);
        FAIL() << "collected without an axiom";
    } catch (const EListError& error) {
        EXPECT_STREQ(error.what(), "List index out of bounds (-1)");
    }
}

TEST_F(Lindenmayer_Editor, OkWithoutChangesTurnsThePaletteAngleIntoWholeDegrees) {
    auto vector = make_palette_lindenmayer();
    // Copies, not references: applying the rules rebuilds the drawing these lines belong to.
    const TLine first = vector->get_tree()->get_line(0);
    const TLine second = vector->get_tree()->get_line(1);
    // The whole path of a dialog closed with OK and nothing touched. The state holds whole degrees
    // only, so the palette's 25.7 comes back as 26.
    apply_editor_rules(
        *vector, collect_rules(show_rules(vector->rule_list(), vector->get_depth(), vector->get_angle())));
    EXPECT_EQ(vector->get_angle(), 26);
    // The rule turns each F into five, so depth 4 draws 5^4 = 625 lines; the size is twice that.
    EXPECT_EQ(vector->get_size(), 1250);
    EXPECT_EQ(vector->rule_list(), (std::vector<std::string>{"F", "F = F [ + F ] F [ - F ] F "}));
    // The second line is the first that turns; with 26 degrees it ends elsewhere.
    EXPECT_NE(vector->get_tree()->get_line(1).x2, second.x2);
    // The first line is drawn before any turn, so the new angle can't move it.
    EXPECT_EQ(vector->get_tree()->get_line(0).x2, first.x2);
}

TEST_F(Lindenmayer_Editor, EditAppliesOnlyOnOk) {
    auto vector = make_palette_lindenmayer();
    // Cancel leaves everything, even after the dialog's state was changed.
    EXPECT_EQ(edit_lindenmayer(*vector,
                               [](TLindenmayer_Editor_State& state) {
                                   // This changes only the dialog's state; depth and size of the
                                   // vector are checked below to be the old ones.
                                   change_depth_bar(state, 2);
                                   return edit_cancel;
                               }),
              edit_cancel);
    EXPECT_EQ(vector->get_depth(), 4);
    EXPECT_EQ(vector->get_size(), 1250);

    EXPECT_EQ(edit_lindenmayer(*vector,
                               [](TLindenmayer_Editor_State& state) {
                                   EXPECT_EQ(state.rule_window,
                                             std::vector<std::string>{"F = F [ + F ] F [ - F ] F "});
                                   change_depth_bar(state, 2);
                                   change_angle_bar(state, 90);
                                   // No rule uses G, so it adds nothing to the drawing: at depth 2
                                   // there are 5^2 = 25 lines and a size of 50. The rule comes
                                   // back in normalized form, with a blank at the end.
                                   state.rule_window.push_back("G = F");
                                   return edit_ok;
                               }),
              edit_ok);
    EXPECT_EQ(vector->get_depth(), 2);
    EXPECT_EQ(vector->get_angle(), 90);
    EXPECT_EQ(vector->get_size(), 50);
    EXPECT_EQ(vector->rule_list().back(), "G = F ");

    // OK with a rule set that fails reaches the caller, which resets the vector.
    EXPECT_THROW(edit_lindenmayer(*vector,
                                  [](TLindenmayer_Editor_State& state) {
                                      // H has no rule. The depth is still 2 from the edit before,
                                      // so H has to be expanded once and the build fails; at depth
                                      // 1 it would only be drawn.
                                      state.rule_window = {"F = F H"};
                                      return edit_ok;
                                  }),
                 ELindenmayerError);
    // A vector without any rules fails as well, although the callback changes nothing and just
    // answers OK.
    TLindenmayer_Vector never_built(0);
    EXPECT_THROW(edit_lindenmayer(never_built, [](TLindenmayer_Editor_State&) { return edit_ok; }),
                 ELindenmayerError);
}

// Saving builds the drawing first, so rules that can't be built leave no file behind.
TEST_F(Lindenmayer_Editor, SaveBuildsAtTheDefaultDepthBeforeTheFileExists) {
    // G has no rule: harmless at depth 1, fatal at the default depth 4 that Save builds with.
    TCollected_Rules rules{{"F", "F = F G"}, 1, 30};
    EXPECT_THROW(save_lindenmayer_rules(path("bad.l"), rules), ELindenmayerError);
    EXPECT_FALSE(std::filesystem::exists(path("bad.l")));

    TCollected_Rules good{{"F", "F = F + F"}, 2, 30};
    save_lindenmayer_rules(path("good.l"), good);
    // Read as raw bytes, so that the CRLF line ends are compared too. F = F + F doubles the lines
    // at each level: depth 4 gives 16 lines and the size 32 in the header, where the collected
    // depth of 2 would give 8.
    const std::string text = read_file_bytes(path("good.l"));
    // The header carries the size of the depth-4 build; the keys carry the collected depth and angle.
    EXPECT_EQ(text, "Lindenmayer: Lindenmayer = 32\r\nColor = 32768\r\n...\r\nDepth = 2\r\nAngle = 30\r\n"
                    "Name  = Lindenmayer\r\nAxiom = F\r\n\r\n[Start Rules]\r\nF = F + F \r\n[End]\r\n\r\n");

    // Reading the file back must restore the collected depth and angle, not the default depth used
    // for the build, and split the axiom from the rules again.
    TLindenmayer_Editor_State opened = open_lindenmayer_rules(path("good.l"));
    EXPECT_EQ(opened.axioms, std::vector<std::string>{"F"});
    EXPECT_EQ(opened.selected_axiom, 0);
    EXPECT_EQ(opened.rule_window, std::vector<std::string>{"F = F + F "});
    EXPECT_EQ(opened.editing_depth, 2);
    EXPECT_EQ(opened.editing_angle, 30);
}

TEST_F(Lindenmayer_Editor, OpeningAFileWithoutADrawingIsAnError) {
    // The depth is not a number and there is no rules section, although the header announces a
    // size of 2.
    write_file_atomically(path("broken.l"), "Lindenmayer: L = 2\r\n...\r\nDepth = x\r\nAxiom = F\r\n");
    EXPECT_THROW(open_lindenmayer_rules(path("broken.l")), ELindenmayerError);
    // The exception is the only report; opening must not show a message of its own as well.
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
