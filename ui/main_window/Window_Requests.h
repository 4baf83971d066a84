#pragma once
// What the main window asks of the windows that live in other folders. The shell implements it; a
// window it does not offer leaves its menu item or button disabled.
enum class TWindow {
    aspect_editor,  // argument: the aspect of the current channel
    channel_editor, // argument: the channel, 1..16
    plotter,        // the View menu's toggles: argument 1 shows, 0 hides
    event_list,
    piano_roll,
    tone_scales,
    preferences,
    wizard,
    about,
    help_contents,
    help_search,
    help_how_to,
    home_page,         // the maker's home page, else the user guide
    technical_support, // the support address, else the guide's page on getting help
    other_examples,    // "Examples from other users", else the examples folder
    export_file,       // File › Export…: the piece as MIDI, score or audio
};

class TWindow_Requests {
public:
    virtual ~TWindow_Requests() = default;
    virtual bool offers(TWindow window) const = 0;
    virtual void open(TWindow window, int argument) = 0;
};
