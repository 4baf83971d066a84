// The shell's wiring of the music editors and the preferences: the aspect and channel editors, the
// tone-scale editor and the Preferences dialog, opened from the main window and drawn by --show.
#include "Windows.h"

#include "MIDI_Aspect_Editor.h"
#include "MIDI_Channel_Editor.h"
#include "MIDI_Port.h"
#include "Musical_Scale_Edit.h"
#include "Patch_Names.h"
#include "Preferences.h"
#include "Scale_Container.h"
#include "User_Interface.h"

#include <QPushButton>
#include <cstdlib>

namespace {

// Copies what the channel editor needs, so the dialog works on its own data and the channel stays
// as it is until edit_channel writes the result back. The mute flag is the reverse of the player's
// channel_on, and music counts as possible only when a vector is bound to the channel's notes
// aspect.
TChannel_Editor_Data channel_editor_data(TWorkspace& workspace, int channel) {
    const TMIDI_Channel& c = workspace.composition().channel(channel);
    TChannel_Editor_Data data;
    data.channel = channel;
    data.name = c.channel_name();
    data.muted = !workspace.player().channel_on(channel);
    data.patch_names.assign(patch_names().begin(), patch_names().end());
    data.patch = c.patch();
    data.music_possible = c.vector(aspect_notes) != nullptr;
    return data;
}

// The position in the result is the device number, and the Preferences dialog relies on that: it
// stores the index of the chosen entry as the port.
std::vector<std::string> port_names() {
    TMIDI_Output_Service& service = midi_output_service();
    std::vector<std::string> names;
    for (int i = 0; i < service.device_count(); ++i)
        names.push_back(service.product_name(i));
    return names;
}

int aspect_of_name(const std::string& name) {
    // The order matters, because the index is returned as the aspect's kind: "speed" gives 2. An
    // empty name means notes and an unknown one gives -1, which the caller must check.
    const char* names[] = {"notes", "duration", "speed", "time"};
    for (int a = 0; a < 4; ++a)
        if (name == names[a]) return a;
    return name.empty() ? aspect_notes : -1;
}

} // namespace

// Each opener takes one integer: the aspect's kind or the channel number. The scale editor and the
// preferences have no use for it and ignore it.
void TWindows::register_music_windows() {
    openers_[TWindow::aspect_editor] = [this](int aspect) { edit_aspect(aspect); };
    openers_[TWindow::channel_editor] = [this](int channel) { edit_channel(channel); };
    openers_[TWindow::tone_scales] = [this](int) { edit_tone_scales(); };
    openers_[TWindow::preferences] = [this](int) { edit_preferences(); };
}

void TWindows::edit_aspect(int kind) {
    TWorkspace& workspace = main_->workspace();
    const int channel = workspace.composition().current_channel();
    TMIDI_Aspect& aspect = workspace.composition().channel(channel).aspect(kind);
    // The time aspect offers the whole piece as the main window's controls now make it.
    if (kind == aspect_time) {
        // song_length may throw; the message is then shown and the editor does not open.
        try {
            aspect.set_allowed(0, TWorkspace::song_length(workspace.beats(), workspace.denominator_index(),
                                                          workspace.measures()));
        } catch (const std::exception& error) {
            show_message(error.what());
            return;
        }
    }
    // Taken before the editor runs, so that the binding can be compared afterwards.
    TVector* bound = aspect.vector();
    TMIDI_Aspect_Editor editor(aspect, workspace.vectors(), main_.get());
    // The vector box binds at once, so a cancelled dialog may have changed the piece too.
    if (editor.exec() == QDialog::Accepted || aspect.vector() != bound) workspace.changed();
    // Done after a cancel as well, because the binding shown in the row may have changed.
    main_->update_channel_row(channel);
}

void TWindows::edit_channel(int channel) {
    TWorkspace& workspace = main_->workspace();
    TMIDI_Channel& c = workspace.composition().channel(channel);
    TMIDI_Channel_Editor editor(channel_editor_data(workspace, channel),
                                "Editing channel " + c.channel_name(), main_.get());
    // Leaving here drops the edits, as they exist only in the editor's copy.
    if (editor.exec() != QDialog::Accepted) return;
    workspace.changed();
    c.set_patch(editor.patch());
    c.set_channel_name(editor.channel_name());
    main_->update_channel_row(channel);
}

void TWindows::edit_tone_scales() {
    TWorkspace& workspace = main_->workspace();
    // Playback ends before the editor opens, since its Test sounds on the same device, the one
    // given by soundcard_selection.
    workspace.stop();
    TMusical_Scale_Edit editor(scale_container(), workspace.controls().tone_scale_selection,
                               midi_output_service(), workspace.controls().soundcard_selection, main_.get());
    // With no scales the dialog is not shown, and neither of the workspace calls below is made.
    // Otherwise exactly one of them follows, depending on how the dialog was closed.
    if (scale_container().count() == 0) return;
    if (editor.exec() == QDialog::Accepted)
        workspace.tone_scales_edited(editor.selected_row());
    else
        workspace.tone_scales_kept();
}

void TWindows::edit_preferences() {
    TPreferences_Dialog dialog(main_->settings(), main_->workspace().player(), port_names(), main_.get());
    // The result is not needed, because the dialog stores the settings itself when it is accepted.
    dialog.exec();
}

// Registers builders that return a dialog without running it, so the caller can show or draw it. A
// null result means that the argument names nothing that can be shown.
void TWindows::register_music_shows() {
    // shown_dialog_ takes ownership, and the dialog it held before is released. The builders below
    // capture keep by value, because they outlive this local variable.
    auto keep = [this](QDialog* dialog) -> QWidget* {
        shown_dialog_.reset(dialog);
        return dialog;
    };
    shows_["aspect-editor"] = [this, keep](const std::string& argument) -> QWidget* {
        const int kind = aspect_of_name(argument);
        if (kind < 0) return nullptr;
        TWorkspace& workspace = main_->workspace();
        auto* editor = new TMIDI_Aspect_Editor(
            workspace.composition().channel(workspace.composition().current_channel()).aspect(kind),
            workspace.vectors(), main_.get());
        // The duration editor is returned with its More button already pressed.
        if (kind == aspect_duration) editor->more_button().click();
        return keep(editor);
    };
    shows_["channel-editor"] = [this, keep](const std::string& argument) -> QWidget* {
        // atoi gives 0 for text that is not a number, so "abc" fails the range check below, while
        // an empty argument means channel 1.
        const int channel = argument.empty() ? 1 : std::atoi(argument.c_str());
        if (channel < 1 || channel > 16) return nullptr;
        TWorkspace& workspace = main_->workspace();
        return keep(new TMIDI_Channel_Editor(
            channel_editor_data(workspace, channel),
            "Editing channel " + workspace.composition().channel(channel).channel_name(), main_.get()));
    };
    // The argument is ignored; the scale and the port come from the workspace's controls, as in
    // edit_tone_scales.
    shows_["scale-editor"] = [this, keep](const std::string&) -> QWidget* {
        TWorkspace& workspace = main_->workspace();
        return keep(new TMusical_Scale_Edit(scale_container(), workspace.controls().tone_scale_selection,
                                            midi_output_service(), workspace.controls().soundcard_selection,
                                            main_.get()));
    };
    shows_["preferences"] = [this, keep](const std::string&) -> QWidget* {
        return keep(new TPreferences_Dialog(main_->settings(), main_->workspace().player(), port_names(),
                                            main_.get()));
    };
}
