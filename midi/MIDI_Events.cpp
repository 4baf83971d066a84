/*
 * Checks and stores the fields of a MIDI event, then turns them into file bytes and into texts for
 * the event list. The constructors check by exception, so an event that exists has a channel in
 * 1..16 and a time of 0 or more. The texts, and the file bytes of notes and program changes, are
 * read through the virtual byte getters, so overriding one of those changes both outputs together.
 * Meta text events keep their type in kind and write a length and a text instead.
 */
#include "MIDI_Events.h"

#include "Checked.h"
#include "Exceptions.h"
#include "Number_Text.h"
#include "User_Interface.h"

#include <charconv>

namespace {

std::uint8_t checked_channel(int channel) {
    if (channel < 1 || channel > 16) throw ERangeError(range_check_error_text);
    return static_cast<std::uint8_t>(channel);
}

std::int32_t checked_time(std::int32_t time) {
    if (time < 0) throw ERangeError(range_check_error_text);
    return time;
}

// Cuts at most `limit` bytes off the front of a UTF-8 text without splitting a character; texts of
// single-byte characters are cut at exactly `limit`.
std::string cut_text(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    std::size_t end = limit;
    // text[end] is the first byte dropped; while it is a continuation byte the cut would fall
    // inside a character. With limit 254 and a two-byte character at 253 and 254, end moves back
    // to 253 and the whole character goes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}

} // namespace

std::string midi_note_text(int note) {
    char text[16];
    return std::string(text, put_midi_note_text(text, note));
}

char* put_midi_note_text(char* at, int note) {
    static const char names[12][2] = {{'c'},      {'c', '#'}, {'d'},      {'d', '#'}, {'e'},      {'f'},
                                      {'f', '#'}, {'g'},      {'g', '#'}, {'a'},      {'a', '#'}, {'b'}};
    if (note < 0) note = 0;
    const int octave = note / 12;
    const char* name = names[note % 12];
    *at++ = name[0];
    // A zero second character marks a natural, as the names have no terminator. Note 70 gives
    // octave 5 and index 10, hence a#5.
    if (name[1]) *at++ = name[1];
    if (octave == 0) return at;
    return std::to_chars(at, at + 11, octave).ptr;
}

// v must not be negative: the shift keeps the sign, so the loop would not reach 0. 127 takes one
// byte, 128 takes two.
int varlen_size(std::int32_t v) {
    int n = 1;
    while (v >>= 7)
        ++n;
    return n;
}

int append_varlen(std::string& bytes, std::int32_t v) {
    std::uint32_t value = static_cast<std::uint32_t>(v);
    std::uint32_t buffer = value & 0x7F;
    // Stacks the 7-bit groups with the most significant one lowest, since the loop below sends
    // from the low end; 0x80 says that more bytes follow. 300 gives 0x2C, then 0x2C82, sent as 82
    // 2C. Four groups fill the buffer, so v must stay within 0x0FFFFFFF.
    while (value >>= 7)
        buffer = (buffer << 8) | 0x80 | (value & 0x7F);
    int written = 0;
    for (;;) {
        bytes.push_back(static_cast<char>(buffer & 0xFF));
        ++written;
        if (!(buffer & 0x80)) return written;
        buffer >>= 8;
    }
}

TMIDI_Event::TMIDI_Event(std::int32_t time, int channel, int kind, int data1, int data2)
    : time_(checked_time(time)), channel_(checked_channel(channel)),
      kind_(checked_narrow<std::uint8_t>(kind)), data1_(checked_narrow<std::uint8_t>(data1)),
      data2_(checked_narrow<std::uint8_t>(data2)) {}

std::uint8_t TMIDI_Event::status_byte() const {
    // Channels count from 1 but the low nibble from 0: note on for channel 10 is 0x90 + 9 = 0x99.
    return static_cast<std::uint8_t>(kind_ + channel_ - 1);
}
std::uint8_t TMIDI_Event::byte1() const {
    return data1_;
}
std::uint8_t TMIDI_Event::byte2() const {
    return data2_;
}
std::string TMIDI_Event::status_text() const {
    return format_text("%d", status_byte());
}
std::string TMIDI_Event::byte1_text() const {
    return format_text("%d", byte1());
}
std::string TMIDI_Event::byte2_text() const {
    return format_text("%d", byte2());
}
std::string TMIDI_Event::event_text() const {
    return {};
}

int TMIDI_Event::Size() const {
    // A derived type without its own override shows up as this message at run time and counts as
    // no bytes.
    show_message("Size may not be called at level of TMIDI_Event");
    return 0;
}

int TMIDI_Event::Write_Event(std::string&) const {
    show_message("Write_Event may not be called at level of TMIDI_Event");
    return 0;
}

namespace {
int write_three(const TMIDI_Event& event, std::string& bytes) {
    bytes.push_back(static_cast<char>(event.status_byte()));
    bytes.push_back(static_cast<char>(event.byte1()));
    bytes.push_back(static_cast<char>(event.byte2()));
    return 3;
}
} // namespace

// A data byte above 127 would read as a status byte and corrupt the stream (a project file may ask for
// such a velocity, since reading does not validate the aspects).
TNote_On::TNote_On(std::int32_t time, int channel, int note, int velocity)
    : TMIDI_Event(time, channel, midi_note_on, note, velocity) {
    if (note > 127 || velocity > 127) throw ERangeError(range_check_error_text);
}
std::string TNote_On::byte1_text() const {
    return midi_note_text(byte1());
}
int TNote_On::Size() const {
    return 3;
}
int TNote_On::Write_Event(std::string& bytes) const {
    return write_three(*this, bytes);
}

TNote_Off::TNote_Off(std::int32_t time, int channel, int note)
    : TMIDI_Event(time, channel, midi_note_off, note, 0) {}
std::string TNote_Off::byte1_text() const {
    return midi_note_text(byte1());
}
int TNote_Off::Size() const {
    return 3;
}
int TNote_Off::Write_Event(std::string& bytes) const {
    return write_three(*this, bytes);
}

// The second data value is a filler 0: the list window shows it, but Write_Event leaves it out.
TPatch::TPatch(std::int32_t time, int channel, int program)
    : TMIDI_Event(time, channel, midi_program_change, program, 0) {
    if (program > 127) throw ERangeError(range_check_error_text);
}
int TPatch::Size() const {
    return 2;
}
int TPatch::Write_Event(std::string& bytes) const {
    bytes.push_back(static_cast<char>(status_byte()));
    bytes.push_back(static_cast<char>(byte1()));
    return 2;
}

TMeta_Event::TMeta_Event(std::int32_t time, int channel, int meta_type)
    : TMIDI_Event(time, channel, meta_type, 0, 0) {}
int TMeta_Event::Size() const {
    return 0;
}
int TMeta_Event::Write_Event(std::string&) const {
    return 0;
}

TMeta_Text_Event::TMeta_Text_Event(std::int32_t time, int channel, int meta_type, std::string_view text)
    : TMeta_Event(time, channel, meta_type), text_(cut_text(text, meta_text_limit)) {}

std::uint8_t TMeta_Text_Event::status_byte() const {
    return 0xFF;
}
std::uint8_t TMeta_Text_Event::byte1() const {
    return kind();
}
std::uint8_t TMeta_Text_Event::byte2() const {
    // meta_text_limit keeps the length below 256, so the mask drops nothing.
    return static_cast<std::uint8_t>(text_.size() & 0xFF);
}
std::string TMeta_Text_Event::event_text() const {
    return text_;
}

int TMeta_Text_Event::Size() const {
    const auto length = static_cast<std::int32_t>(text_.size());
    // The 2 covers 0xFF and the type byte. A 200-byte text needs a two-byte length: 2 + 2 + 200 =
    // 204.
    return 2 + varlen_size(length) + length;
}

int TMeta_Text_Event::Write_Event(std::string& bytes) const {
    bytes.push_back(static_cast<char>(0xFF));
    bytes.push_back(static_cast<char>(kind()));
    const auto length = static_cast<std::int32_t>(text_.size());
    append_varlen(bytes, length);
    bytes.append(text_);
    return Size();
}
