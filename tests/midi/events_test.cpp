/*
 * Checks what single MIDI events show and write: status and data bytes, display texts, encoded
 * form, and the limits on constructor arguments. Tables of small cases build an event, compare its
 * accessors, then compare Write_Event and Size with bytes from bytes_of. The later tests cover the
 * rows of the event list, where text made from an event, from the list by index and from a block
 * of rows must agree. Several output strings already hold text before the call, to show that the
 * functions append and do not replace.
 */
#include "MIDI_Event_Rows.h"
#include "MIDI_Events.h"

#include "Exceptions.h"
#include "User_Interface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Takes ints so that values above 127 can stand in the braces, and builds the string byte by byte
// so that zero bytes count towards its length.
std::string bytes_of(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

// One event with its expected numbers, texts and encoding. make is a function so that the event is
// built inside the loop, where the trace already names the case.
struct TSlot_Case {
    const char* name;
    std::function<std::unique_ptr<TMIDI_Event>()> make;
    int status, byte1, byte2;
    const char *status_text, *byte1_text, *byte2_text, *event_text;
    std::string bytes;
};

TEST(MIDI_Event, slots_of_every_kind) {
    // The status is the kind plus the channel less 1: note off on channel 16 is 0x80 + 15 = 0x8F,
    // or 143. The meta event without text follows the same sum, 0x2F + 2 = 49 for channel 3, but
    // writes no bytes. For meta text, byte 1 is the type and byte 2 the length.
    const TSlot_Case cases[] = {
        {"note on middle c", [] { return std::make_unique<TNote_On>(0, 1, 60, 96); }, 0x90, 60, 96, "144",
         "c5", "96", "", bytes_of({0x90, 0x3C, 0x60})},
        {"note on lowest, no octave", [] { return std::make_unique<TNote_On>(3, 2, 11, 1); }, 0x91, 11, 1,
         "145", "b", "1", "", bytes_of({0x91, 0x0B, 0x01})},
        {"note off channel 16", [] { return std::make_unique<TNote_Off>(7, 16, 61); }, 0x8F, 61, 0, "143",
         "c#5", "0", "", bytes_of({0x8F, 0x3D, 0x00})},
        {"program change", [] { return std::make_unique<TPatch>(0, 10, 127); }, 0xC9, 127, 0, "201", "127",
         "0", "", bytes_of({0xC9, 0x7F})},
        {"meta without text", [] { return std::make_unique<TMeta_Event>(0, 3, 0x2F); }, 0x2F + 2, 0, 0, "49",
         "0", "0", "", ""},
        {"copyright", [] { return std::make_unique<TMeta_Text_Event>(0, 1, 2, "(c)"); }, 255, 2, 3, "255",
         "2", "3", "(c)", bytes_of({0xFF, 0x02, 0x03, '(', 'c', ')'})},
        {"empty track name", [] { return std::make_unique<TMeta_Text_Event>(0, 5, 3, ""); }, 255, 3, 0, "255",
         "3", "0", "", bytes_of({0xFF, 0x03, 0x00})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto event = c.make();
        EXPECT_EQ(event->status_byte(), c.status);
        EXPECT_EQ(event->byte1(), c.byte1);
        EXPECT_EQ(event->byte2(), c.byte2);
        EXPECT_EQ(event->status_text(), c.status_text);
        EXPECT_EQ(event->byte1_text(), c.byte1_text);
        EXPECT_EQ(event->byte2_text(), c.byte2_text);
        EXPECT_EQ(event->event_text(), c.event_text);
        // The leading x must survive, and the returned count must cover only the bytes added
        // behind it.
        std::string written = "x";
        EXPECT_EQ(event->Write_Event(written), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(written, "x" + c.bytes);
        EXPECT_EQ(event->Size(), static_cast<int>(c.bytes.size()));
    }
}

// Text is kept up to 254 bytes. The size is 2 bytes for 0xFF and the type, then the length field,
// then the text: 127 gives 2 + 1 + 127 = 130, while 128 needs a second length byte and gives 2 + 2
// + 128 = 132.
TEST(MIDI_Event, meta_text_is_cut_and_sized) {
    struct {
        std::size_t given, kept;
        int size;
        std::string length_bytes;
    } const cases[] = {
        {300, 254, 258, bytes_of({0x81, 0x7E})}, {254, 254, 258, bytes_of({0x81, 0x7E})},
        {200, 200, 204, bytes_of({0x81, 0x48})}, {128, 128, 132, bytes_of({0x81, 0x00})},
        {127, 127, 130, bytes_of({0x7F})},       {100, 100, 103, bytes_of({0x64})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        std::string text;
        // Running through the alphabet makes a cut at the wrong end or place visible in the
        // comparison.
        for (std::size_t i = 0; i < c.given; ++i)
            text.push_back(static_cast<char>('a' + i % 26));
        const TMeta_Text_Event event(0, 1, 3, text);
        EXPECT_EQ(event.text(), text.substr(0, c.kept));
        EXPECT_EQ(event.byte2(), c.kept & 0xFF);
        EXPECT_EQ(event.Size(), c.size);
        std::string written;
        EXPECT_EQ(event.Write_Event(written), c.size);
        EXPECT_EQ(written, bytes_of({0xFF, 0x03}) + c.length_bytes + text.substr(0, c.kept));
    }
}

TEST(MIDI_Event, cut_never_splits_a_character) {
    const std::string text = std::string(253, 'a') + "\xC3\xA9" + "zz"; // 253 letters, then "é"
    // The two bytes of the accented letter are the 254th and 255th, so a plain cut at 254 would
    // keep half of it. The whole letter is dropped and 253 bytes remain.
    const TMeta_Text_Event event(0, 1, 4, text);
    EXPECT_EQ(event.text(), std::string(253, 'a'));
}

TEST(MIDI_Event, base_class_has_no_bytes) {
    TRecording_User_Interface ui;
    // Declared after ui, so it is destroyed first and ui is still there when the scope ends. The
    // messages are then read from ui in the order of the calls.
    TScoped_User_Interface scope(ui);
    const TMIDI_Event event(0, 1, 0x90, 60, 1);
    std::string written;
    EXPECT_EQ(event.Size(), 0);
    EXPECT_EQ(event.Write_Event(written), 0);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(ui.messages,
              (std::vector<std::string>{"Size may not be called at level of TMIDI_Event",
                                        "Write_Event may not be called at level of TMIDI_Event"}));
}

TEST(MIDI_Event, values_outside_their_fields_are_range_errors) {
    // Channels must be 1 to 16, times not negative, and data values 0 to 127. Both 256 and 128 are
    // tried, since 128 still fits in a byte but not in the seven bits of a data byte.
    const std::function<void()> cases[] = {
        [] { TNote_On(0, 0, 60, 1); },          [] { TNote_On(0, 17, 60, 1); },
        [] { TNote_On(-1, 1, 60, 1); },         [] { TNote_On(0, 1, 256, 1); },
        [] { TNote_On(0, 1, 60, -1); },         [] { TPatch(0, 1, 128); },
        [] { TMeta_Text_Event(0, 0, 3, "x"); }, [] { TNote_On(0, 1, 60, 128); },
        [] { TNote_On(0, 1, 128, 64); },
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(cases[i](), ERangeError);
    }
    // The highest channel, note and velocity are accepted. 32767 is not the limit for time; a row
    // test below builds an event at 2147483647.
    EXPECT_NO_THROW(TNote_On(32767, 16, 127, 127));
}

TEST(MIDI_Event, note_text_uses_sharps_and_octaves) {
    // The octave is the note divided by 12 and is left out when it is 0: 61 = 5 * 12 + 1 gives
    // c#5, 127 = 10 * 12 + 7 gives g10, and 11 gives just b.
    const std::pair<int, const char*> cases[] = {{0, "c"},    {11, "b"},   {12, "c1"},  {60, "c5"},
                                                 {61, "c#5"}, {70, "a#5"}, {127, "g10"}};
    for (const auto& [note, text] : cases)
        EXPECT_EQ(midi_note_text(note), text) << note;
}

TEST(MIDI_Event, variable_length_quantities) {
    // Seven bits go into each byte, highest group first, with the top bit set on all but the last.
    // 320 = 2 * 128 + 64 becomes 82 40. The cases sit on both sides of the steps at 128 and 16384,
    // and the last is the largest value that fits four bytes.
    struct {
        std::int32_t value;
        std::string bytes;
    } const cases[] = {
        {0, bytes_of({0x00})},
        {127, bytes_of({0x7F})},
        {128, bytes_of({0x81, 0x00})},
        {200, bytes_of({0x81, 0x48})},
        {320, bytes_of({0x82, 0x40})},
        {16383, bytes_of({0xFF, 0x7F})},
        {16384, bytes_of({0x81, 0x80, 0x00})},
        {32767, bytes_of({0x81, 0xFF, 0x7F})},
        {0x0FFFFFFF, bytes_of({0xFF, 0xFF, 0xFF, 0x7F})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        std::string written;
        EXPECT_EQ(append_varlen(written, c.value), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(written, c.bytes);
        // varlen_size computes the length without writing, so it must match what append_varlen
        // really adds.
        EXPECT_EQ(varlen_size(c.value), static_cast<int>(c.bytes.size()));
    }
}

TEST(Event_Rows, columns_show_times_status_and_note_names) {
    const TEvent_Row note = event_row(TNote_On(0, 1, 60, 96));
    EXPECT_EQ(
        (std::vector<std::string>{note.time, note.channel, note.event, note.byte1, note.byte2, note.text}),
        (std::vector<std::string>{"0", "1", "144", "c5", "96", ""}));
    // Byte 2 of a meta text row is the length of the text, here 22 characters.
    const TEvent_Row notice = event_row(TMeta_Text_Event(12, 1, 2, "Copyright (c) 2026: me"));
    EXPECT_EQ((std::vector<std::string>{notice.time, notice.channel, notice.event, notice.byte1, notice.byte2,
                                        notice.text}),
              (std::vector<std::string>{"12", "1", "255", "2", "22", "Copyright (c) 2026: me"}));
}

TEST(Event_Rows, list_text_has_caption_line_and_one_line_per_event) {
    TMIDI_Container list;
    list.insert_after_equals(std::make_unique<TNote_On>(0, 2, 61, 100));
    list.insert_after_equals(std::make_unique<TNote_Off>(4, 2, 61));
    // Columns are parted by tabs. A note has no text, so its line ends in a tab before the
    // newline, and the last line gets a newline too.
    EXPECT_EQ(event_list_text(list), "Time\tChannel\tEvent\tByte 1\tByte 2\tText\n"
                                     "0\t2\t145\tc#5\t100\t\n"
                                     "4\t2\t129\tc#5\t0\t\n");
}

// The command line's rows and the window's cells must not drift apart, for every kind of event,
// including a subclass that shows texts of its own.
TEST(Event_Rows, a_row_of_text_joins_the_window_cells) {
    struct TLoud_Note : TNote_On {
        // Only the shown text differs from a plain note; the byte is still 127. A row made from
        // the bytes alone would print 127 instead of loud.
        TLoud_Note() : TNote_On(7, 3, 0, 127) {}
        std::string byte2_text() const override { return "loud"; }
    };
    // The values reach for the edges: the largest 32-bit time, a note without an octave, and a
    // text with a tab inside, which is expected to pass through unchanged.
    std::unique_ptr<TMIDI_Event> events[] = {
        std::make_unique<TNote_On>(0, 1, 60, 96),
        std::make_unique<TNote_Off>(2147483647, 16, 127),
        std::make_unique<TNote_On>(5, 10, 11, 0),
        std::make_unique<TPatch>(3, 9, 127),
        std::make_unique<TMeta_Text_Event>(12, 1, meta_track_name, "Piano\tleft"),
        std::make_unique<TMeta_Event>(1, 4, meta_copyright),
        std::make_unique<TLoud_Note>(),
    };
    // The list's rows read notes from the bytes it keeps beside them; both ways must agree with the
    // cells, for events the list built and for events handed to it.
    TMIDI_Container list;
    for (auto& event : events)
        list.insert_after_equals(std::move(event));
    // These are built by the list, the ones above were handed over. Their times send them to other
    // positions, which is why the checks below go by index and not by insertion order.
    list.insert_after_equals<TNote_On>(0, 2, 0, 127);
    list.insert_after_equals<TPatch>(0, 16, 0);
    list.insert_after_equals<TMeta_Text_Event>(0, 1, meta_copyright, "(c)");
    list.insert_after_equals<TLoud_Note>();
    for (int i = 0; i < list.count(); ++i) {
        const TMIDI_Event& event = *list.event_at(i);
        const TEvent_Row row = event_row(event);
        // The expected line is joined from the window's cells, so both ways of making a row, from
        // the event and from the list by index, are measured against the same text.
        const std::string cells = row.time + "\t" + row.channel + "\t" + row.event + "\t" + row.byte1 + "\t" +
                                  row.byte2 + "\t" + row.text;
        std::string text = "before:";
        append_event_row(text, event);
        EXPECT_EQ(text, "before:" + cells);
        text = "before:";
        append_event_row(text, list, i);
        EXPECT_EQ(text, "before:" + cells);
    }
    // Rows in blocks, meta rows among them, from any first row.
    for (int first = 0; first < list.count(); ++first) {
        std::string lines = "before:", expected = "before:";
        // The range runs from first up to but not including the end, and each row closes with a
        // newline. Moving first shifts where the meta rows fall within the block.
        append_event_rows(lines, list, first, list.count());
        for (int i = first; i < list.count(); ++i) {
            append_event_row(expected, *list.event_at(i));
            expected.push_back('\n');
        }
        EXPECT_EQ(lines, expected) << first;
    }
}

TEST(Event_Rows, window_rows_are_counted_in_sixteen_bits) {
    // The limit is inclusive: 32768 rows pass and one more raises ERangeError.
    EXPECT_NO_THROW(check_event_list_rows(32768));
    EXPECT_THROW(check_event_list_rows(32769), ERangeError);
}

} // namespace
