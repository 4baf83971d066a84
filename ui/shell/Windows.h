#pragma once
// The program's windows and how they reach each other. Creates the main window and owns every
// secondary window; wires the seam's posted messages, the requests of the main window and of the
// vector list, the vector editors, and the windows that --screenshot can draw. The only unit that
// includes every window's header.
#include "Main_Window.h"
#include "Vector_Windows.h"
#include "Window_Requests.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QDialog;
class QObject;
class QEvent;
class TAbout;
class THelp_Window;
class TSplash_Screen;
class TWizard;
class TEvent_List_Window;
class TPiano_Roll_Form;
class TPlotter;
class TQt_User_Interface;

class TWindows : public TWindow_Requests, public TVector_Windows, private TWorkspace_View {
public:
    // Without a Qt seam (some tests) posted messages are not wired.
    TWindows(TGlobal& settings, TVector_Container& vectors, TQt_User_Interface* ui);
    ~TWindows() override;
    TWindows(const TWindows&) = delete;
    TWindows& operator=(const TWindows&) = delete;

    TMain& main() { return *main_; }
    // The workspace's start-up and the project named at start; see TMain::start.
    void start(const std::string& project, bool play);
    // The greeting of a started program (not of screenshots and tests): the splash, shown before the
    // main window is built and handed to the windows once they exist, with music unless a project was
    // named; the wizard after, when the settings say so, once the main window has been drawn.
    static std::unique_ptr<TSplash_Screen> show_splash(TGlobal& settings, bool project_named);
    void adopt_splash(std::unique_ptr<TSplash_Screen> splash, bool project_named);
    void show_wizard_at_start(bool project_named);

    // The window that --show names ("NAME" or "NAME:ARGUMENT"), shown and ready to be drawn; nullptr
    // with the reason in error when there is no such window.
    QWidget* show_window(const std::string& spec, std::string& error);
    std::vector<std::string> show_names() const;

    // Posted notifications, on the UI thread: the main window's, and any other window's that follows.
    void posted(const TPosted_Message& message);

    // TWindow_Requests
    bool offers(TWindow window) const override;
    void open(TWindow window, int argument) override;
    // TVector_Windows
    bool offers(TVector_Window window) const override;
    std::unique_ptr<TVector> make_vector(TVector_Window window) override;
    std::vector<std::unique_ptr<TVector>> make_vectors(TVector_Window window,
                                                       const std::string& path) override;
    void transform(TVector& vector) override;
    void plot(const std::vector<TVector*>& vectors) override;

    // The views of the piece, made on first use.
    TPlotter& plotter();
    TEvent_List_Window& event_list();
    TPiano_Roll_Form& piano_roll();

private:
    // TWorkspace_View: what the views of the piece hear from the workspace.
    void event_list_changed() override;
    void piece_cleared() override;
    void tonica_changed(int pitch_class, const std::string& name) override;
    void vectors_changed() override;
    void give_roll_channel_names();
    // What --show draws with the piece composed (false when there is no music).
    bool composed();

    void register_windows();
    void register_editors();
    void register_shows();
    std::string next_export() const;
    TWizard& wizard();
    THelp_Window& help();
    // The help about the window in front; a modal dialog gets a help window of its own, which its modal
    // state would otherwise block.
    void help_for_active_window();
    void open_maker_link(int item);
    bool filter_event(QObject* watched, QEvent* event);
    // The dialogs that bring numbers in, the transform dialog, and their --show names.
    void register_importers();
    // The music editors and the preferences (Music_Windows.cpp).
    void register_music_windows();
    void register_music_shows();
    void edit_aspect(int aspect);
    void edit_channel(int channel);
    void edit_tone_scales();
    void edit_preferences();

    using TOpener = std::function<void(int argument)>;
    using TVector_Maker = std::function<std::unique_ptr<TVector>()>;
    using TShow = std::function<QWidget*(const std::string& argument)>;

    TQt_User_Interface* ui_;
    std::unique_ptr<TMain> main_;
    // A vector's editor shown for --show editor, not for editing.
    std::unique_ptr<QDialog> editor_;
    // What each window request does; a window missing here is disabled in the main window.
    std::map<TWindow, TOpener> openers_;
    // The palette's dialogs that make a vector, and the two vector-list windows.
    std::map<TVector_Window, TVector_Maker> vector_makers_;
    // The dialogs that give several vectors or work on a file.
    using TVectors_Maker = std::function<std::vector<std::unique_ptr<TVector>>(const std::string& path)>;
    std::map<TVector_Window, TVectors_Maker> vectors_makers_;
    std::function<void(TVector&)> transform_;
    std::function<void(const std::vector<TVector*>&)> plot_;
    // --show names.
    std::map<std::string, TShow> shows_;
    // Secondary windows follow as members here, each made the first time it is asked for; they are
    // declared after main_ so that they go before it.
    std::unique_ptr<TSplash_Screen> splash_;
    std::unique_ptr<TWizard> wizard_;
    std::unique_ptr<THelp_Window> help_;
    // An About box shown without its modal loop, for --show about.
    std::unique_ptr<TAbout> about_shown_;
    std::unique_ptr<QObject> key_filter_;
    std::unique_ptr<TPlotter> plotter_;
    std::unique_ptr<TEvent_List_Window> event_list_;
    std::unique_ptr<TPiano_Roll_Form> piano_roll_;
    // A modal dialog drawn for --show, kept until the program ends.
    std::unique_ptr<QWidget> shown_dialog_;
    // The file exported to last: the next export offers its folder and format.
    std::string last_export_;
};
