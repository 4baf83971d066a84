/*
 * Edits one scale at a time through a working copy of its twelve boxes, tonica and dominant.
 * show_scale loads the copy from the current row and apply_boxes writes it back, so whatever
 * leaves a scale that is to be kept must apply first. Tonica and dominant changes go to the scale
 * at once, while ticked boxes wait for apply_boxes. open must run first, because it fills names_,
 * which mirrors the scale list row by row, and picks the row.
 */
#include "Musical_Scale_Editing.h"

#include "Musical_Scale.h"
#include "Note_Names.h"
#include "Number_Text.h"
#include "Scale_Container.h"
#include "User_Interface.h"

const std::array<const char*, 12> scale_box_captions = {"&C", "C#", "&D", "D#", "&E", "&F",
                                                        "F#", "&G", "G#", "&A", "A#", "&B"};

namespace {

// A new scale starts from this definition and then loses all its notes.
const char* const new_scale_definition = "c:g:7";
// Rename keeps names the file's twenty-character name field shows whole.
constexpr size_t longest_name = 19;

} // namespace

TMusical_Scale* TMusical_Scale_Editing::current() const {
    return row_ >= 0 && row_ < scales_.count() ? scales_.scale_at(row_) : nullptr;
}

void TMusical_Scale_Editing::refill_names() {
    names_.clear();
    for (int i = 0; i < scales_.count(); ++i)
        names_.push_back(scales_.name_at(i));
}

bool TMusical_Scale_Editing::open(int row) {
    if (scales_.count() == 0) {
        show_message("There are no scales to edit");
        return false;
    }
    refill_names();
    row_ = row >= 0 && row < scales_.count() ? row : 0;
    show_scale();
    return true;
}

std::string TMusical_Scale_Editing::scale_text_from_boxes() const {
    std::string text = MIDI_to_note(tonica_) + ":" + MIDI_to_note(dominant_) + ":";
    int gap = 1;
    // Same walk as TMusical_Scale::format_scale, but over the boxes: tonica 9, dominant 4 and
    // boxes 9, 0 and 4 ticked give "a:e: 3 4 5".
    for (int p = tonica_ + 1; p <= tonica_ + 12; ++p) {
        if (boxes_[static_cast<size_t>(p % 12)]) {
            text += format_text(" %d", gap);
            gap = 1;
        } else {
            ++gap;
        }
    }
    return text;
}

void TMusical_Scale_Editing::apply_boxes() {
    TMusical_Scale* scale = current();
    if (!scale) return;
    try {
        // Going through the definition text also recounts the notes per octave, which setting
        // single members would not do.
        scale->set_scale(scale_text_from_boxes());
    } catch (const EMusical_ScaleError&) {
        // The tonica alone is one step of a whole octave, which no definition can hold (nor the file).
        show_message("A tone scale needs one note besides its tonica; the scale was left as it was.");
    }
}

void TMusical_Scale_Editing::show_scale() {
    TMusical_Scale* scale = current();
    if (!scale) return;
    tonica_ = scale->tonica();
    dominant_ = scale->dominant();
    for (int p = 0; p < 12; ++p)
        boxes_[static_cast<size_t>(p)] = scale->is_member(p);
}

bool TMusical_Scale_Editing::any_box_ticked() const {
    for (bool ticked : boxes_)
        if (ticked) return true;
    return false;
}

bool TMusical_Scale_Editing::select(int row) {
    // The row already shown counts as success without writing anything; a row outside the list
    // gives false.
    if (row < 0 || row >= scales_.count() || row == row_) return row == row_;
    if (!any_box_ticked()) {
        show_message("You have not checked one note in the current scale. Please check one or more notes or "
                     "delete the scale.");
        return false;
    }
    // Must precede the change of row_, since apply_boxes writes to whichever scale is current.
    apply_boxes();
    row_ = row;
    show_scale();
    return true;
}

void TMusical_Scale_Editing::set_tonica(int pitch_class) {
    tonica_ = pitch_class;
    // set_tonica_only leaves the members alone, so the ticked boxes still match the scale;
    // TMusical_Scale::set_tonica would transpose them.
    if (TMusical_Scale* scale = current()) scale->set_tonica_only(pitch_class);
}

void TMusical_Scale_Editing::set_dominant(int pitch_class) {
    dominant_ = pitch_class;
    if (TMusical_Scale* scale = current()) scale->set_dominant(pitch_class);
}

bool TMusical_Scale_Editing::is_built_in() const {
    // at() throws for row -1, so callers test row_ first. The comparison is exact, including case.
    const std::string& name = names_.at(static_cast<size_t>(row_));
    return name == "Major" || name == "Minor";
}

void TMusical_Scale_Editing::create_scale() {
    // Saves the boxes before show_scale replaces them with the new scale's; this happens even if
    // the user then cancels the name.
    apply_boxes();
    auto answer = input_box("Enter name for new tone scale", "Name", "");
    if (!answer) return;
    std::string name = scales_.unique_scale_name(*answer);
    if (name.empty()) return;
    TMusical_Scale* scale = scales_.add_scale(name, new_scale_definition);
    if (!scale) return;
    // The starting definition has marked pitch class 7; clearing the members makes the editor open
    // with no box ticked.
    for (int p = 0; p < 12; ++p)
        scale->set_member(p, false);
    refill_names();
    row_ = scales_.count() - 1;
    show_scale();
}

void TMusical_Scale_Editing::rename_scale() {
    if (row_ < 0) return;
    if (is_built_in()) {
        show_message("Major and Minor scale cannot be renamed");
        return;
    }
    const std::string old_name = names_[static_cast<size_t>(row_)];
    auto answer = input_box("Rename " + old_name, "New name", old_name);
    // An empty or too long name is dropped without a message, and the old one stays.
    if (!answer || answer->empty() || answer->size() > longest_name) return;
    // The list shows the name that rename_at returns, not the text typed.
    names_[static_cast<size_t>(row_)] = scales_.rename_at(row_, *answer);
}

void TMusical_Scale_Editing::delete_scale() {
    if (row_ < 0) return;
    if (is_built_in()) {
        show_message("Major and Minor scale cannot be deleted");
        return;
    }
    const int deleted = row_;
    scales_.delete_scale(names_[static_cast<size_t>(deleted)]);
    refill_names();
    const int left = static_cast<int>(names_.size());
    // After deleting the last row the one before it becomes current: row 4 of five leaves four, so
    // row 3. Deleting any other row goes to row 0.
    row_ = deleted == left && deleted > 0 ? deleted - 1 : 0;
    // With no row, current() gives nullptr and show_scale leaves the boxes as they are.
    if (left == 0) row_ = -1;
    show_scale();
}

int TMusical_Scale_Editing::start_test() {
    apply_boxes();
    // Tonica 9 starts at 69. The tonica is the first note even if its box is not ticked.
    test_start_ = tonica_ + 60;
    if (!any_box_ticked()) {
        show_message("There are no notes to play");
        return -1;
    }
    test_note_ = test_start_;
    return test_note_;
}

int TMusical_Scale_Editing::test_tick() {
    const int note = test_note_;
    // The boxes may all be cleared while the test runs: the note then repeats.
    if (!any_box_ticked()) return note;
    // Both ends of the octave can sound: with tonica 0 and boxes 0, 4 and 7 the ticks give 60, 64,
    // 67, 72, then 60 again. The loop ends because the thirteen notes cover every pitch class and
    // a box is ticked.
    do {
        ++test_note_;
        if (test_note_ > test_start_ + 12) test_note_ = test_start_;
    } while (!boxes_[static_cast<size_t>(test_note_ % 12)]);
    return note;
}

void TMusical_Scale_Editing::accept() {
    apply_boxes();
}
