#pragma once
// What the tone-scale editor does, without its widgets: it works on the program's scale list,
// keeps the twelve note boxes, the tonica and dominant choices and the current row, and walks the
// test's notes. Every change is written into the scales as the user moves between them, so Cancel
// keeps what was done before it.
#include <array>
#include <string>
#include <vector>

class TScale_Container;
class TMusical_Scale;

class TMusical_Scale_Editing {
public:
    static constexpr int test_velocity = 96;
    static constexpr int test_interval_ms = 400;

    explicit TMusical_Scale_Editing(TScale_Container& scales) : scales_(scales) {}

    // False (with "There are no scales to edit") when the list is empty; else row (or the first
    // row when row is out of range) becomes current.
    bool open(int row);

    // Built from the boxes: "c:g: 2 2 1 2 2 2 1".
    std::string scale_text_from_boxes() const;
    // The boxes, tonica and dominant of the current scale.
    void show_scale();
    // Moving to another row first writes the boxes into the current scale; refused (with its message,
    // and the current row kept) while no box is ticked.
    bool select(int row);
    void set_box(int pitch_class, bool ticked) { boxes_.at(static_cast<size_t>(pitch_class)) = ticked; }
    // The current scale's tonica or dominant, without moving its notes.
    void set_tonica(int pitch_class);
    void set_dominant(int pitch_class);

    // "&Create new scale...", "&Rename...", "&Delete": ask through the input box, tell the user
    // what is refused.
    void create_scale();
    void rename_scale();
    void delete_scale();

    // "&Test": the first note to play (the tonica in the fifth octave), or -1 when no box is ticked
    // (told to the user). Each tick then gives the note to sound and steps up the scale to the tonica
    // an octave higher, then from the bottom again.
    int start_test();
    int test_tick();

    // OK: the boxes are written into the current scale.
    void accept();

    int row() const { return row_; }
    const std::vector<std::string>& names() const { return names_; }
    const std::array<bool, 12>& boxes() const { return boxes_; }
    int tonica() const { return tonica_; }
    int dominant() const { return dominant_; }
    TMusical_Scale* current() const;

private:
    void apply_boxes();
    bool is_built_in() const;
    bool any_box_ticked() const;
    void refill_names();

    TScale_Container& scales_;
    std::vector<std::string> names_;
    std::array<bool, 12> boxes_{};
    int tonica_ = 0;
    int dominant_ = 7;
    int row_ = -1;
    int test_start_ = 0;
    int test_note_ = 0;
};

// The twelve box captions, "&C" to "&B", pitch classes 0..11.
extern const std::array<const char*, 12> scale_box_captions;
