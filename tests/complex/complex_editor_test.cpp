/*
 * Tests the editor logic without a window, through the plain state that a dialog would show.
 * create_complex_editor() builds the state, show_parameters() fills it from a block, and
 * read_parameters() writes the visible entries back. edit_complex_map() and preview_complex_map()
 * join these steps on a real map, with a callback in place of the user and a recording interface
 * that collects the messages. The tests mostly use a Julia map, whose a and b are visible while c
 * stays hidden.
 */
#include "Complex_Map_Editor_Logic.h"
#include "Complex_Map_Kinds.h"
#include "Exceptions.h"
#include "User_Interface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Picks out the three entries whose visibility depends on the kind or its initialization, so that
// they can be compared in one go.
std::array<bool, 3> constants_shown(const TComplex_Editor_State& state) {
    return {state.field_visible[parameter_a], state.field_visible[parameter_b],
            state.field_visible[parameter_c]};
}

TEST(Complex_Map_Editor, OpensWithTheKindsFieldsAndTheInitializationRule) {
    struct {
        std::unique_ptr<TVector_Complex_Map> map;
        std::array<bool, 3> shown;
    } const cases[] = {
        // visible_parameters 0, initialization "Mandelbrot".
        {std::make_unique<TMandelbrot_Vector>(1), {false, false, false}},
        // 2 and "Julia".
        {std::make_unique<TJulia_Vector>(1), {true, true, false}},
        // 2, but "Mandelbrot" hides what the kind would show.
        {std::make_unique<TCardioid_Vector>(1), {false, false, false}},
        // 0, but "Julia" shows a and b.
        {std::make_unique<TSterling_Vector>(1), {true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map->get_type_word());
        TComplex_Editor_State state = create_complex_editor(c.map->get_visible_parameters());
        // This call applies the initialization rule on top of the kind's count: Cardioid's 2
        // fields disappear and Sterling's 0 become a and b.
        show_parameters(state, c.map->get_parameters());
        EXPECT_EQ(constants_shown(state), c.shown);
        // The state keeps the block it was filled from; the preview test compares the map with
        // this copy.
        EXPECT_EQ(state.saved_parameters, c.map->get_parameters());
        EXPECT_EQ(state.initialization_choice, c.map->get_initialization());
        EXPECT_EQ(state.method_choice, method_level_set);
        EXPECT_TRUE(state.method_box_shown && state.initialization_box_shown);
        EXPECT_EQ(state.texts[parameter_x_size], "50");
        EXPECT_EQ(state.texts[parameter_iterations], "255");
    }
    TJulia_Vector julia(1);
    // The 2 makes a and b visible and leaves c hidden.
    TComplex_Editor_State state = create_complex_editor(2);
    show_parameters(state, julia.get_parameters());
    EXPECT_EQ(state.texts[parameter_x_min], "-2.5");
    EXPECT_EQ(state.texts[parameter_b], "1");
    EXPECT_EQ(state.texts[parameter_c], "") << "a hidden entry gets no text";
}

TEST(Complex_Map_Editor, InitializationChoiceShowsOrHidesAAndB) {
    struct {
        int choice;
        bool shown_after;
    } const cases[] = {{initialization_julia, true},
                       {initialization_random, true},
                       {initialization_mandelbrot, false},
                       {no_choice, false}};
    for (const auto& c : cases)
        for (bool shown_before : {false, true}) {
            // Both starting points are tried because the rule must set the visibility outright,
            // not toggle it.
            TComplex_Editor_State state = create_complex_editor(shown_before ? 2 : 0);
            apply_initialization_rule(state, c.choice);
            // c stays hidden under each choice.
            EXPECT_EQ(constants_shown(state), (std::array<bool, 3>{c.shown_after, c.shown_after, false}))
                << c.choice << " from " << shown_before;
        }
    // An index the list does not have changes nothing.
    for (int visible : {0, 2}) {
        TComplex_Editor_State state = create_complex_editor(visible);
        apply_initialization_rule(state, 3);
        EXPECT_EQ(state.field_visible[parameter_a], visible == 2);
    }
}

TEST(Complex_Map_Editor, StoredChoicesBeyondTheListHideTheirBox) {
    TJulia_Vector julia(1);
    TParameter_Block block = julia.get_parameters();
    // The method list has no index 5, so the choice becomes no_choice and the box is hidden. The
    // initialization 2.4 is rounded to 2, a valid index, and its box stays.
    block[parameter_method] = 5;
    block[parameter_initialization] = 2.4L;
    TComplex_Editor_State state = create_complex_editor(2);
    show_parameters(state, block);
    EXPECT_FALSE(state.method_box_shown);
    EXPECT_EQ(state.method_choice, no_choice);
    EXPECT_TRUE(state.initialization_box_shown);
    EXPECT_EQ(state.initialization_choice, initialization_random);
}

TEST(Complex_Map_Editor, ReadingKeepsHiddenEntriesAndClampsIterations) {
    TJulia_Vector julia(1);
    TComplex_Editor_State state = create_complex_editor(2);
    show_parameters(state, julia.get_parameters());
    state.texts[parameter_x_max] = "3";
    state.texts[parameter_a] = "0.25";
    state.method_choice = method_distance_estimator;
    struct {
        const char* typed;
        // Values outside 0 to 255 are moved to the nearer end and raise no error.
        long double stored;
    } const iterations[] = {{"1000", 255}, {"-3", 0}, {"40", 40}};
    for (const auto& c : iterations) {
        state.texts[parameter_iterations] = c.typed;
        // A fresh block each time, so that a value left by the previous reading cannot make a
        // check pass.
        TParameter_Block block = julia.get_parameters();
        read_parameters(state, block);
        EXPECT_EQ(block[parameter_iterations], c.stored) << c.typed;
        EXPECT_EQ(block[parameter_x_max], 3);
        EXPECT_EQ(block[parameter_a], 0.25L);
        EXPECT_EQ(block[parameter_method], method_distance_estimator);
    }
    // "Mandelbrot" hides a and b, so the block keeps them, typed values or not.
    apply_initialization_rule(state, initialization_mandelbrot);
    // Reading this text would throw EConvertError, so the call below also shows that hidden fields
    // are not parsed at all. The text of a still says 0.25, which must not reach the block either.
    state.texts[parameter_b] = "not read";
    TParameter_Block block = julia.get_parameters();
    read_parameters(state, block);
    EXPECT_EQ(block[parameter_a], julia.get_parameter(parameter_a));
    EXPECT_EQ(block[parameter_b], julia.get_parameter(parameter_b));
    EXPECT_EQ(block[parameter_initialization], initialization_mandelbrot);
}

TEST(Complex_Map_Editor, AFieldThatIsNoNumberStopsTheReadingThere) {
    TJulia_Vector julia(1);
    TComplex_Editor_State state = create_complex_editor(2);
    show_parameters(state, julia.get_parameters());
    // The fields are read in order and stored one by one: x_min is already in the block when y_min
    // fails, and y_max has not been reached. After the exception the block is therefore partly
    // changed and must not be applied to a map.
    state.texts[parameter_x_min] = "-1";
    state.texts[parameter_y_min] = "one";
    state.texts[parameter_y_max] = "9";
    TParameter_Block block = julia.get_parameters();
    EXPECT_THROW(read_parameters(state, block), EConvertError);
    EXPECT_EQ(block[parameter_x_min], -1);
    EXPECT_EQ(block[parameter_y_max], julia.get_parameter(parameter_y_max));
}

TEST(Complex_Map_Editor, EditActsOnOkAndResetOnly) {
    // Declared before the scope object, so it is destroyed after it.
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    TJulia_Vector map(1);
    map.set_name("theme");
    auto change = [](TComplex_Editor_State& state) {
        state.texts[parameter_x_size] = "60";
        state.texts[parameter_y_size] = "40";
        state.texts[parameter_iterations] = "30";
    };

    // The editor changes the texts, then closes with `button`.
    auto edit_closing_with = [&](int button) {
        return edit_complex_map(map, [&](TComplex_Editor_State& state) {
            change(state);
            return button;
        });
    };

    // The map is new, so these are also its default values, which the reset below has to restore.
    const TParameter_Block before = map.get_parameters();
    // Cancel drops the changed texts, although the callback wrote them into the state.
    EXPECT_EQ(edit_closing_with(edit_cancel), edit_cancel);
    EXPECT_EQ(map.get_parameters(), before);

    EXPECT_EQ(edit_closing_with(edit_ok), edit_ok);
    // 60 × 40 elements from the typed sizes.
    EXPECT_EQ(map.get_size(), 2400);
    EXPECT_EQ(map.get_parameter(parameter_iterations), 30);
    EXPECT_EQ(map.own_min(dimension_x), before[parameter_x_min]) << "OK rescans the range";

    // The callback types 60, 40 and 30 again before it closes; reset must ignore them and return
    // to the defaults, 50 × 50 elements. The name is not a parameter and survives.
    EXPECT_EQ(edit_closing_with(edit_reset), edit_reset);
    EXPECT_EQ(map.get_parameters(), before);
    EXPECT_EQ(map.get_size(), 2500);
    EXPECT_EQ(map.get_name(), "theme");
    EXPECT_TRUE(ui.messages.empty());
}

TEST(Complex_Map_Editor, PreviewOfAnUnreadableFieldReportsAndLeavesTheMap) {
    TRecording_User_Interface ui;
    TScoped_User_Interface scope(ui);
    TJulia_Vector map(1);
    map.update();
    TComplex_Editor_State state = create_complex_editor(2);
    show_parameters(state, map.get_parameters());
    // A comma is not accepted as the decimal sign, so the reading fails.
    state.texts[parameter_a] = "1,5";
    // The fill colour marks pixels that have not been drawn: it must still be there after the
    // failed preview and be gone after the good one.
    TPixel_Canvas canvas(40, 40, 0x010203);
    preview_complex_map(map, state, canvas);
    ASSERT_EQ(ui.messages.size(), 1u);
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // reason after it open.
    EXPECT_EQ(ui.messages[0].rfind("This combination does not seem to work because of ", 0), 0u)
        << ui.messages[0];
    EXPECT_EQ(map.get_parameters(), state.saved_parameters);
    EXPECT_EQ(canvas.get_pixel(5, 5), 0x010203u);
    // The failure must also end the preview mode, or the map would stay in it.
    EXPECT_FALSE(map.is_previewing());

    state.texts[parameter_a] = "0.3";
    preview_complex_map(map, state, canvas);
    // Still the one message from the failed attempt; the good preview adds none.
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(canvas.get_pixel(5, 5), 0x010203u);
    // A preview applies the typed values only for the drawing, so a is back at its saved value
    // afterwards.
    EXPECT_EQ(map.get_parameters(), state.saved_parameters);
}

} // namespace
