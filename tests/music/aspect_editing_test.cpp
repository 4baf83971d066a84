/*
 * Tests the logic behind the aspect editor without its window: loading an aspect into text fields,
 * storing edited fields back, and the duration list with its buttons. An aspect holds a range, a
 * default and possibly a vector from a container, whose use count follows the binding. Bad input
 * does not throw; it falls back to the minimum and reports a message, which a recording user
 * interface collects. The tests therefore check both the stored value and the messages.
 */
#include "MIDI_Aspect_Editing.h"

#include "Literal_Vector.h"
#include "User_Interface.h"
#include "Vector_Container.h"

#include <gtest/gtest.h>

namespace {

// The four aspects as a reset channel configures them.
void configure(TMIDI_Aspect& aspect, int kind) {
    switch (kind) {
    case aspect_notes:
        // After the kind come minimum, maximum, default, rescale and dimension, in the order the
        // tests read them back.
        aspect.configure(aspect_notes, 36, 96, 64, true, 1);
        break;
    case aspect_duration:
        aspect.configure(aspect_duration, 1, 32, 4, true, 1);
        break;
    case aspect_speed:
        aspect.configure(aspect_speed, 0, 127, 96, true, 1);
        break;
    default:
        aspect.set_allowed(0, 3200);
        // The -1 values mean that minimum and maximum are not set; they lie outside the allowed
        // 0..3200 on purpose.
        aspect.configure(aspect_time, -1, -1, 1, true, 1);
    }
}

class Aspect_Editing_Test : public ::testing::Test {
protected:
    // There is a single aspect, configured anew by each call, so references from earlier calls
    // refer to the same object and see its new kind.
    TMIDI_Aspect& aspect_of(int kind) {
        configure(aspect, kind);
        return aspect;
    }
    TVector* add_vector(const char* name, bool with_x = false) {
        auto vector = std::make_unique<TLiteral_Vector>(name, std::vector<long double>{1, 2, 3});
        if (with_x) vector->set_x_values({3, 2, 1});
        // The container takes ownership; the returned pointer is for looking at the vector and is
        // valid while the container keeps it.
        return vectors.add_vector(std::move(vector));
    }
    // The use count lives in the vector, so the aspect lets go while the container still holds it.
    void TearDown() override { aspect.set_vector(nullptr); }

    TRecording_User_Interface ui;
    // Declared after ui because it refers to it: members are built in this order and destroyed in
    // reverse.
    TScoped_User_Interface scope{ui};
    TVector_Container vectors;
    TMIDI_Aspect aspect;
};

struct Value_Case {
    int kind;
    const char* text;
    std::int32_t stored;
    const char* message; // empty: none
};

TEST_F(Aspect_Editing_Test, ValuesAreReadAsNotesOrNumbersAndBadOnesGiveTheMinimum) {
    // Note names are lower case and count twelve to the octave, so c3 is 3 * 12 = 36. That is also
    // the minimum of the notes aspect, so for "C3" only the message shows that the text was
    // refused.
    const Value_Case cases[] = {
        {aspect_notes, "c3", 36, ""},
        {aspect_notes, "60", 60, ""},
        {aspect_notes, "C3", 36, "Value for notes aspect is not an note item. The minimum will be assumed."},
        {aspect_notes, "c3x", 36, "Value for notes aspect is not an note item. The minimum will be assumed."},
        {aspect_speed, "100", 100, ""},
        {aspect_speed, "200", 0,
         "Value for speed aspect should be in the range [0..127]. The minimum will be assumed."},
        {aspect_speed, "1.5", 0,
         "Value for speed aspect is not an integer item. The minimum will be assumed."},
        {aspect_duration, "", 1,
         "Value for duration aspect is not an integer item. The minimum will be assumed."},
        // The time aspect's message names the whole piece, not its unset -1..-1.
        {aspect_time, "4000", -1,
         "Value for time aspect should be in the range [0..3200]. The minimum will be assumed."},
        {aspect_time, "3200", 3200, ""},
    };
    for (const Value_Case& c : cases) {
        // One recorder serves all cases, so a message left from the case before would spoil the
        // comparison.
        ui.messages.clear();
        EXPECT_EQ(parse_aspect_value(aspect_of(c.kind), c.text), c.stored) << c.text;
        if (*c.message)
            EXPECT_EQ(ui.messages, std::vector<std::string>{c.message}) << c.text;
        else
            EXPECT_TRUE(ui.messages.empty()) << c.text;
    }
}

TEST_F(Aspect_Editing_Test, LoadShowsNotesAsNamesAndLeavesAnUnsetTimeFieldAlone) {
    TAspect_Editor_Fields notes = load_aspect(aspect_of(aspect_notes), vectors);
    EXPECT_EQ(notes.caption, "Edit notes aspect");
    EXPECT_EQ(notes.allowed_low, "c");
    // The top note 127 is 10 * 12 + 7, a g with octave number 10; the lowest octave is written
    // without a number.
    EXPECT_EQ(notes.allowed_high, "g10");
    EXPECT_EQ(notes.minimum, "c3");
    EXPECT_EQ(notes.maximum, "c8");
    EXPECT_FALSE(notes.default_enabled);
    EXPECT_FALSE(notes.more_visible);

    TAspect_Editor_Fields previous;
    // Stands for text already in the editor. The minimum of the time aspect is unset, so loading
    // must leave this text and not show -1.
    previous.minimum = "12";
    TAspect_Editor_Fields time = load_aspect(aspect_of(aspect_time), vectors, previous);
    EXPECT_EQ(time.caption, "Edit time aspect");
    EXPECT_EQ(time.allowed_high, "3200");
    EXPECT_EQ(time.minimum, "12");
    EXPECT_EQ(time.default_text, "1");
    EXPECT_TRUE(time.default_enabled);

    EXPECT_TRUE(load_aspect(aspect_of(aspect_duration), vectors).more_visible);
}

TEST_F(Aspect_Editing_Test, TheVectorBoxListsNoneFirstAndEnablesTheBoundVectorsDimensions) {
    add_vector("plain");
    TVector* both = add_vector("both", true);
    TAspect_Editor_Fields unbound = load_aspect(aspect_of(aspect_speed), vectors);
    EXPECT_EQ(unbound.vector_names, (std::vector<std::string>{"<none>", "plain", "both"}));
    EXPECT_EQ(unbound.vector_selection, 0);
    EXPECT_EQ(unbound.dimension_enabled, (std::array<bool, 3>{false, false, false}));

    // The aspect is still the speed aspect that was loaded unbound just above.
    bind_aspect_vector(aspect, "both", vectors);
    EXPECT_EQ(both->get_use_count(), 1);
    TAspect_Editor_Fields bound = load_aspect(aspect, vectors);
    EXPECT_EQ(bound.vector_selection, 2);
    // One flag for each dimension: the vector has Y from its constructor and X from its extra
    // numbers, but no third one.
    EXPECT_EQ(bound.dimension_enabled, (std::array<bool, 3>{true, true, false}));
    EXPECT_EQ(bound.dimension, 1);

    bind_aspect_vector(aspect, "<none>", vectors);
    EXPECT_EQ(aspect.vector(), nullptr);
    EXPECT_EQ(both->get_use_count(), 0);
}

TEST_F(Aspect_Editing_Test, StoreBindsThenReadsTheMaximumAgainstTheNewMinimum) {
    TVector* vector = add_vector("series", true);
    TMIDI_Aspect& speed = aspect_of(aspect_speed);
    // Gives the aspect a duration list beforehand, so that the check at the end can show it being
    // emptied.
    speed.set_limits({2, 4});
    TAspect_Editor_Input input;
    input.vector_entry = "series";
    input.minimum = "20";
    input.maximum = "300"; // refused: the minimum it falls back on is the 20 just stored
    input.default_text = "70";
    input.rescale = false;
    input.dimension = 0;
    // Minimum has to be stored before maximum is read: 300 is outside 0..127 and falls back on 20.
    // In the other order it would fall back on the old minimum, 0.
    store_aspect(speed, input, vectors);
    EXPECT_EQ(speed.vector(), vector);
    EXPECT_EQ(vector->get_use_count(), 1);
    EXPECT_EQ(speed.minimum(), 20);
    EXPECT_EQ(speed.maximum(), 20);
    EXPECT_EQ(speed.default_value(), 70);
    EXPECT_FALSE(speed.rescale());
    EXPECT_EQ(speed.dimension(), 0);
    // The panel was not open: the duration list empties.
    EXPECT_TRUE(speed.limits().empty());
}

TEST_F(Aspect_Editing_Test, StoreKeepsUnsetTimeFieldsAndTheNotesDefault) {
    TMIDI_Aspect& time = aspect_of(aspect_time);
    TAspect_Editor_Input input;
    input.default_text = "2";
    // -1 means that no dimension is selected; the aspect then keeps dimension 1.
    input.dimension = -1;
    store_aspect(time, input, vectors);
    // The input gave no minimum or maximum, so both stay unset, and no message may complain about
    // them.
    EXPECT_EQ(time.minimum(), -1);
    EXPECT_EQ(time.maximum(), -1);
    EXPECT_EQ(time.default_value(), 2);
    EXPECT_EQ(time.dimension(), 1);

    // This is the same object as `time`, now set up as the notes aspect, so `time` must not be
    // used from here on.
    TMIDI_Aspect& notes = aspect_of(aspect_notes);
    input = {};
    input.minimum = "c4";
    input.maximum = "c6";
    input.default_text = "not read for notes";
    // A name the container does not know leaves the aspect without a vector and raises no message.
    input.vector_entry = "a vector that went away";
    store_aspect(notes, input, vectors);
    EXPECT_EQ(notes.minimum(), 48);
    EXPECT_EQ(notes.maximum(), 72);
    // The default from the configuration stays: for notes this text is not even parsed, or it
    // would have caused a message.
    EXPECT_EQ(notes.default_value(), 64);
    EXPECT_EQ(notes.vector(), nullptr);
    EXPECT_TRUE(ui.messages.empty());
}

// The buttons of the duration panel, so that a table row can name the one it presses.
enum class Press { exact, multiples, all, none };

struct Panel_Case {
    const char* minimum;
    const char* maximum;
    Press press;
    int of_duration; // the selected row for Multiples
    std::vector<std::uint8_t> stored;
    std::vector<int> checked;
};

void press(std::vector<TDuration_Row>& rows, const Panel_Case& c) {
    switch (c.press) {
    case Press::exact:
        check_exact_durations(rows);
        break;
    case Press::all:
        check_all_durations(rows, true);
        break;
    case Press::none:
        check_all_durations(rows, false);
        break;
    case Press::multiples:
        // The button works on a row index, not on a duration. The two differ by the first
        // duration: in a list from 4 to 16, duration 4 is row 0.
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].duration == c.of_duration) check_multiple_durations(rows, static_cast<int>(i));
    }
}

TEST_F(Aspect_Editing_Test, DurationPanelButtons) {
    // Exact checks the powers of two and keeps what was checked before, so a stored 3 survives.
    // Multiples of 3 within 1..32 run from 3 to 30. The only multiple of 0 is 0 itself, a case
    // that must not end in a division by zero. All and none set every row, whatever was stored.
    const Panel_Case cases[] = {
        {"1", "32", Press::exact, 0, {}, {1, 2, 4, 8, 16, 32}},
        {"1", "8", Press::exact, 0, {3}, {1, 2, 3, 4, 8}},
        {"1", "32", Press::multiples, 3, {}, {3, 6, 9, 12, 15, 18, 21, 24, 27, 30}},
        {"4", "16", Press::multiples, 4, {}, {4, 8, 12, 16}},
        {"0", "3", Press::multiples, 0, {}, {0}},
        {"5", "7", Press::all, 0, {}, {5, 6, 7}},
        {"", "3", Press::all, 0, {}, {0, 1, 2, 3}},
        {"5", "7", Press::none, 0, {6}, {}},
    };
    for (const Panel_Case& c : cases) {
        // Stored durations come in as checked rows, so each button starts from the saved state.
        std::vector<TDuration_Row> rows = fill_durations(c.minimum, c.maximum, c.stored);
        press(rows, c);
        EXPECT_EQ(checked_durations(rows), c.checked) << c.minimum << ".." << c.maximum;
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Aspect_Editing_Test, DurationRowsNameTheirNoteValuesAndShowTheStoredList) {
    std::vector<TDuration_Row> rows = fill_durations("3", "128", {4, 12, 64});
    // Both ends are included: 128 - 3 + 1 = 126 rows.
    ASSERT_EQ(rows.size(), 126u);
    EXPECT_EQ(rows.front().duration, 3);
    std::vector<std::pair<int, std::string>> named;
    for (const TDuration_Row& row : rows)
        if (!row.note_value.empty()) named.emplace_back(row.duration, row.note_value);
    // A whole note is 32 units, so 4 is an eighth and 128 is four whole notes. Durations between
    // the powers of two have no name.
    EXPECT_EQ(named, (std::vector<std::pair<int, std::string>>{
                         {4, "1/8"}, {8, "1/4"}, {16, "1/2"}, {32, "1"}, {64, "2"}, {128, "4"}}));
    EXPECT_EQ(checked_durations(rows), (std::vector<int>{4, 12, 64}));
    EXPECT_EQ(fill_durations("1", "1", {})[0].note_value, "1/32");
}

TEST_F(Aspect_Editing_Test, MultiplesWithoutASelectedRowAsksForOne) {
    std::vector<TDuration_Row> rows = fill_durations("1", "8", {});
    // -1 stands for no selected row: the call must ask for one and leave the checks alone.
    check_multiple_durations(rows, -1);
    EXPECT_EQ(ui.messages, std::vector<std::string>{
                               "You have to select a duration first before you can select its multiples"});
    EXPECT_TRUE(checked_durations(rows).empty());
}

TEST_F(Aspect_Editing_Test, CheckedPanelRowsBecomeTheDurationList) {
    TMIDI_Aspect& duration = aspect_of(aspect_duration);
    std::vector<TDuration_Row> rows = fill_durations("1", "32", {});
    check_exact_durations(rows);
    TAspect_Editor_Input input;
    input.minimum = "1";
    input.maximum = "32";
    input.default_text = "4";
    // The panel's result travels in the input as a list of durations, and storing makes it the new
    // list of the aspect.
    input.durations = checked_durations(rows);
    store_aspect(duration, input, vectors);
    EXPECT_EQ(duration.limits(), (std::vector<std::uint8_t>{1, 2, 4, 8, 16, 32}));
}

} // namespace
