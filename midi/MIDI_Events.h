#pragma once
// The MIDI events that generation produces and everything downstream reads: channel events (note on,
// note off, program change) and meta events (copyright, track name, instrument name). An event knows
// its own bytes in a Standard MIDI File and its texts in the event list window.
#include <cstdint>
#include <string>
#include <string_view>

// Command nibbles of channel events and the meta types the program writes.
inline constexpr std::uint8_t midi_note_off = 0x80;
inline constexpr std::uint8_t midi_note_on = 0x90;
inline constexpr std::uint8_t midi_program_change = 0xC0;
inline constexpr std::uint8_t meta_copyright = 2;
inline constexpr std::uint8_t meta_track_name = 3;
inline constexpr std::uint8_t meta_instrument_name = 4;

// Longest text a meta text event keeps; longer texts are cut.
inline constexpr std::size_t meta_text_limit = 254;

// The sharp spelling of a note number with its octave when above 0: 0 "c", 61 "c#5", 127 "g10".
// The midi layer sits below the music model, so it spells notes itself for the event list.
std::string midi_note_text(int note);
// The same text written at `at`, which has room for 13 characters, returning its end: for lists of a
// million rows.
char* put_midi_note_text(char* at, int note);

// Appends v as a variable-length quantity (7 bits per byte, most significant group first) and
// returns the number of bytes appended. v must not be negative.
int append_varlen(std::string& bytes, std::int32_t v);
int varlen_size(std::int32_t v);

// Base of every event. Times are whole thirty-second notes from 0; channels are 1..16.
// The constructor raises ERangeError for a negative time, a channel outside 1..16 or a data value
// outside 0..255. Read by the player's timer thread while the list is not being changed.
class TMIDI_Event {
  public:
    TMIDI_Event(std::int32_t time, int channel, int kind, int data1, int data2);
    virtual ~TMIDI_Event() = default;
    TMIDI_Event(const TMIDI_Event&) = delete;
    TMIDI_Event& operator=(const TMIDI_Event&) = delete;

    std::int32_t time() const { return time_; }
    std::uint8_t channel() const { return channel_; }
    std::uint8_t kind() const { return kind_; }
    std::uint8_t data1() const { return data1_; }
    std::uint8_t data2() const { return data2_; }

    // Timer thread and UI thread: the three byte slots allocate nothing.
    virtual std::uint8_t status_byte() const;
    virtual std::uint8_t byte1() const;
    virtual std::uint8_t byte2() const;
    // UI thread only.
    virtual std::string status_text() const;
    virtual std::string byte1_text() const;
    virtual std::string byte2_text() const;
    virtual std::string event_text() const;
    // Bytes of the event in a MIDI file, without delta time and without running status.
    // The base class has no bytes: it shows a message and yields 0.
    virtual int Size() const;
    // Appends the event's bytes to `bytes` and returns how many (equal to Size()).
    virtual int Write_Event(std::string& bytes) const;

  private:
    std::int32_t time_;
    std::uint8_t channel_;
    std::uint8_t kind_;
    std::uint8_t data1_;
    std::uint8_t data2_;
};

class TNote_On : public TMIDI_Event {
  public:
    TNote_On(std::int32_t time, int channel, int note, int velocity);
    std::string byte1_text() const override;
    int Size() const override;
    int Write_Event(std::string& bytes) const override;
};

class TNote_Off : public TMIDI_Event {
  public:
    TNote_Off(std::int32_t time, int channel, int note);
    std::string byte1_text() const override;
    int Size() const override;
    int Write_Event(std::string& bytes) const override;
};

// Program change; ERangeError for a program above 127.
class TPatch : public TMIDI_Event {
  public:
    TPatch(std::int32_t time, int channel, int program);
    int Size() const override;
    int Write_Event(std::string& bytes) const override;
};

// Base of meta events; one without text has no bytes in a file.
class TMeta_Event : public TMIDI_Event {
  public:
    TMeta_Event(std::int32_t time, int channel, int meta_type);
    int Size() const override;
    int Write_Event(std::string& bytes) const override;
};

// A meta event carrying a text of at most meta_text_limit bytes (cut at a character boundary).
class TMeta_Text_Event : public TMeta_Event {
  public:
    TMeta_Text_Event(std::int32_t time, int channel, int meta_type, std::string_view text);

    const std::string& text() const { return text_; }
    std::uint8_t status_byte() const override;
    std::uint8_t byte1() const override;
    std::uint8_t byte2() const override;
    std::string event_text() const override;
    int Size() const override;
    int Write_Event(std::string& bytes) const override;

  private:
    std::string text_;
};
