/*
 * Carries the rules of a Lindenmayer vector into an editor state and back. show_rules splits the
 * rule lines into the axiom, which is the first line, and the productions after it; collect_rules
 * joins them again in that order. The editor works on this copy, so the vector changes only when
 * apply_editor_rules runs. Loading and saving take the same route through a temporary vector.
 */
#include "Lindenmayer_Editor_Logic.h"

#include "Checked.h"
#include "Exceptions.h"
#include "Lindenmayer_Error.h"
#include "Number_Text.h"
#include "String_Functions.h"
#include "Text_File.h"
#include "User_Interface.h"

#include <algorithm>
#include <cctype>

namespace {

bool sorts_before(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // std::tolower needs a value in the range of unsigned char; a negative char passed
        // directly would be undefined behaviour.
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

void add_sorted(std::vector<std::string>& list, const std::string& entry) {
    // The list must already be in this order. An entry equal but for case goes after the one
    // present: "A" added to "a", "B" gives "a", "A", "B".
    list.insert(std::upper_bound(list.begin(), list.end(), entry, sorts_before), entry);
}

} // namespace

TLindenmayer_Editor_State show_rules(const std::vector<std::string>& rule_lines, std::int16_t depth,
                                     long double angle) {
    TLindenmayer_Editor_State state;
    state.editing_depth = depth;
    state.editing_angle = real48(angle);
    // The bar is held within its limits, while editing_depth and the label keep the depth as
    // given.
    state.depth_bar = std::clamp<int>(depth, depth_bar_min, depth_bar_max);
    state.depth_label = format_d(depth);
    const long double whole =
        std::clamp<long double>(std::nearbyint(state.editing_angle), angle_bar_min, angle_bar_max);
    // This also replaces editing_angle by the whole number shown: within the bar's limits, 25.7
    // becomes 26.
    change_angle_bar(state, static_cast<int>(whole));
    // Without a first line there is no axiom to take, and begin() + 1 below would pass the end.
    if (rule_lines.empty()) return state;
    state.rule_window.assign(rule_lines.begin() + 1, rule_lines.end());
    add_sorted(state.axioms, rule_lines.front());
    state.selected_axiom = 0;
    return state;
}

void change_depth_bar(TLindenmayer_Editor_State& state, int position) {
    state.depth_bar = position;
    state.editing_depth = checked_narrow<std::int16_t>(position);
    state.depth_label = format_d(position);
}

void change_angle_bar(TLindenmayer_Editor_State& state, int position) {
    state.angle_bar = position;
    state.editing_angle = position;
    state.angle_label = angle_label_text(position);
}

std::string angle_label_text(int degrees) {
    // Padded with blanks to four characters, so 90 gives two blanks and then the digits.
    return format_text("%4d", degrees);
}

// Stops at the first bad row and returns the heads accepted until then, sorted. For "F=FF" and
// "G=" it reports row 2 and returns "F" alone.
std::vector<std::string> check_rules(const std::vector<std::string>& rule_window) {
    std::vector<std::string> heads;
    for (size_t i = 0; i < rule_window.size(); ++i) {
        std::string rest = rule_window[i];
        const std::string head = split_at(rest, '=');
        if (head.empty() || rest.empty()) {
            show_message(format_text(malformed_production_text, static_cast<int>(i + 1)));
            break;
        }
        // This comparison is exact, unlike the sorting, so "a" and "A" count as different heads.
        if (std::find(heads.begin(), heads.end(), head) != heads.end()) {
            show_message(format_text(duplicate_head_text, head.c_str()));
            break;
        }
        add_sorted(heads, head);
    }
    return heads;
}

TCollected_Rules collect_rules(const TLindenmayer_Editor_State& state) {
    const int selected = state.selected_axiom;
    // A negative index means that no axiom is selected. It is tested first, so the cast to size_t
    // below gets a valid index.
    if (selected < 0 || selected >= static_cast<int>(state.axioms.size()))
        throw EListError(format_text("List index out of bounds (%d)", selected));
    TCollected_Rules rules;
    rules.rule_lines.push_back(state.axioms[static_cast<size_t>(selected)]);
    rules.rule_lines.insert(rules.rule_lines.end(), state.rule_window.begin(), state.rule_window.end());
    rules.depth = state.editing_depth;
    rules.angle = state.editing_angle;
    return rules;
}

void apply_editor_rules(TLindenmayer_Vector& vector, const TCollected_Rules& rules) {
    vector.set_depth_and_angle(rules.depth, rules.angle);
    vector.build_rules(rules.rule_lines);
}

int edit_lindenmayer(TLindenmayer_Vector& vector,
                     const std::function<int(TLindenmayer_Editor_State& state)>& run_dialog) {
    TLindenmayer_Editor_State state = show_rules(vector.rule_list(), vector.get_depth(), vector.get_angle());
    const int result = run_dialog(state);
    // Any other result leaves the vector as it was. collect_rules runs before the vector is
    // touched, so its exception for a missing axiom changes nothing either.
    if (result == edit_ok) apply_editor_rules(vector, collect_rules(state));
    return result;
}

void save_lindenmayer_rules(const std::string& path, const TCollected_Rules& rules) {
    // A vector of size 0 serves to carry the rules to the writer, so saving does not alter the
    // vector being edited.
    TLindenmayer_Vector file_vector(0);
    file_vector.build_rules(rules.rule_lines);
    file_vector.set_depth_and_angle(rules.depth, rules.angle);
    write_lindenmayer_file(file_vector, path);
}

TLindenmayer_Editor_State open_lindenmayer_rules(const std::string& path) {
    std::unique_ptr<TLindenmayer_Vector> file_vector = read_lindenmayer_file(path);
    // show_rules copies the lines into the state, so the vector read from the file can go when
    // this returns.
    return show_rules(file_vector->rule_list(), file_vector->get_depth(), file_vector->get_angle());
}
