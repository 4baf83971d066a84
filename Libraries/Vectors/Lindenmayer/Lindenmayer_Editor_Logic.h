#pragma once
// What the "Lindenmayer Editor" dialog does apart from its widgets: filling itself from rule lines,
// its two scroll bars, checking the typed rules for the axiom list, collecting the rules for OK, and
// opening and saving Lindenmayer files. The dialog keeps one TLindenmayer_Editor_State and shows it.
#include "Real48.h"
#include "Vector_Lindenmayer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int depth_bar_min = 1;
constexpr int depth_bar_max = 25;
constexpr int depth_bar_page = 2;
constexpr int angle_bar_min = 0;
constexpr int angle_bar_max = 360;
constexpr int angle_bar_page = 45;

struct TLindenmayer_Editor_State {
    // The lines of the rule field.
    std::vector<std::string> rule_window;
    // The axiom list, in its sorted order, and the selected entry (-1: none).
    std::vector<std::string> axioms;
    int selected_axiom = -1;
    std::int16_t editing_depth = 0;
    TReal48 editing_angle = 0;
    int depth_bar = depth_bar_min;
    int angle_bar = angle_bar_min;
    std::string depth_label;
    std::string angle_label;
};

// The rules, depth and angle that OK and Save act on.
struct TCollected_Rules {
    std::vector<std::string> rule_lines;
    std::int16_t depth = 0;
    TReal48 angle = 0;
};

// The dialog filled from rule lines (axiom first): the axiom is the list's one, selected, entry; the
// angle becomes the whole number of degrees that the angle bar can hold.
TLindenmayer_Editor_State show_rules(const std::vector<std::string>& rule_lines, std::int16_t depth,
                                     long double angle);
void change_depth_bar(TLindenmayer_Editor_State& state, int position);
void change_angle_bar(TLindenmayer_Editor_State& state, int position);
// Right-aligned in four characters: 26 shows as "  26".
std::string angle_label_text(int degrees);

// The heads of the rule lines, for the axiom list, up to the first malformed or repeated rule, which
// is reported with its message.
std::vector<std::string> check_rules(const std::vector<std::string>& rule_window);
// The selected axiom, then every rule line unchanged. EListError when no axiom is selected.
TCollected_Rules collect_rules(const TLindenmayer_Editor_State& state);

// OK: the vector takes the depth and angle and is built from the rules; a build error propagates.
void apply_editor_rules(TLindenmayer_Vector& vector, const TCollected_Rules& rules);
// The whole of the vector's edit around a modal dialog: the dialog is filled from the vector's rules,
// run (it returns edit_ok or edit_cancel and may change the state), and on OK its rules are applied.
// ELindenmayerError when the vector has no tree; errors of the build propagate to the vector list.
int edit_lindenmayer(TLindenmayer_Vector& vector,
                     const std::function<int(TLindenmayer_Editor_State& state)>& run_dialog);
// Save: builds the rules at the default depth and angle first, so an error leaves no file; then the
// file carries the collected depth and angle.
void save_lindenmayer_rules(const std::string& path, const TCollected_Rules& rules);
// Open: the dialog filled from a Lindenmayer file; ELindenmayerError when the file gave no drawing.
TLindenmayer_Editor_State open_lindenmayer_rules(const std::string& path);
