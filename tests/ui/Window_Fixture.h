/*
 * Builds a complete shell for each test and tears it down again, with scripted answers in place of
 * dialogs. SetUp calls open_window and TearDown calls close_window, and a test may call the same
 * pair itself to play a second start. The ini file, the vector container and the scripted
 * interface outlive such a restart, while the settings and the windows are made anew. Tests act
 * through main, the palette helper and the answer queues, and read the recorded texts afterwards.
 */
#pragma once
// A main window on the offscreen platform with settings in a temporary ini file, a recording MIDI
// port instead of the system's, and a user interface that records messages and answers from scripts
// while posted notifications travel the real queued path to the window.
#include "Channel_List.h"
#include "Test_Application.h"
#include "Global_Refs.h"
#include "Main_Window.h"
#include "Qt_User_Interface.h"
#include "Vector_Choice.h"
#include "Vector_Container.h"
#include "Vector_View.h"
#include "Windows.h"
#include "recording/Recording_Port.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class TTest_User_Interface : public TQt_User_Interface {
public:
    std::vector<std::string> messages, questions, file_captions;
    // Answers are used from the front, one for each question, in the order the questions come.
    std::deque<TAnswer> answers;
    // An empty optional in the queue plays a cancelled file dialog between two answered ones.
    std::deque<std::optional<std::string>> files;

    void show_message(const std::string& text) override { messages.push_back(text); }
    TAnswer ask(const std::string& text, TButtons, TAnswer safe_answer) override {
        questions.push_back(text);
        // Without a script the caller's own safe answer is given, so an unexpected question does
        // not block the test; it still shows up in questions.
        if (answers.empty()) return safe_answer;
        TAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<std::string> input_box(const std::string&, const std::string&,
                                         const std::string&) override {
        // This acts as a cancelled box and leaves no record.
        return std::nullopt;
    }
    std::optional<std::string> choose_file_to_open(const std::string& caption, const std::string&,
                                                   const std::string&) override {
        return next_file(caption);
    }
    std::optional<std::string> choose_file_to_save(const std::string& caption, const std::string&,
                                                   const std::string&, const std::string&) override {
        return next_file(caption);
    }

private:
    // Opening and saving draw on the same queue, so paths are queued in the order the dialogs
    // appear, whichever kind they are.
    std::optional<std::string> next_file(const std::string& caption) {
        file_captions.push_back(caption);
        if (files.empty()) return std::nullopt;
        auto file = files.front();
        files.pop_front();
        return file;
    }
};

// Stands in for the shell's windows: offers what a test chooses and records what was asked for.
class TRecording_Windows : public TWindow_Requests, public TVector_Windows {
public:
    std::set<TWindow> offered;
    std::set<TVector_Window> offered_vector_windows;
    std::vector<std::pair<TWindow, int>> opened;
    std::vector<std::string> transformed;
    std::vector<TVector_Window> made;

    bool offers(TWindow window) const override { return offered.count(window) > 0; }
    void open(TWindow window, int argument) override { opened.emplace_back(window, argument); }
    bool offers(TVector_Window window) const override { return offered_vector_windows.count(window) > 0; }
    std::unique_ptr<TVector> make_vector(TVector_Window window) override {
        made.push_back(window);
        // The request is recorded but no vector results, so callers see the same as when nothing
        // was made.
        return nullptr;
    }
    // The name is kept rather than a pointer, so the record stays readable after the vector is
    // deleted.
    void transform(TVector& vector) override { transformed.push_back(vector.get_name()); }
    void plot(const std::vector<TVector*>&) override {}
};

class Window_Test : public ::testing::Test {
protected:
    Window_Test() {
        // Qt needs its application object before SetUp creates the first widget.
        test_application();
        ini_path = folder.filePath("settings.ini").toStdString();
    }

    void SetUp() override { open_window(); }
    void TearDown() override { close_window(); }

    std::unique_ptr<TGlobal> make_settings() {
        return std::make_unique<TGlobal>(
            std::make_unique<QSettings>(QString::fromStdString(ini_path), QSettings::IniFormat), nullptr,
            program_dir);
    }

    void open_window(const std::string& project = {}, bool show = true) {
        settings = make_settings();
        // The windows are built on the settings, the vectors and the interface, so all three must
        // be there first and go later.
        windows = std::make_unique<TWindows>(*settings, vectors, &ui);
        main = &windows->main();
        windows->start(project, true);
        // Leaving here gives a started but undrawn window, for tests of what happens before the
        // first drawing.
        if (!show) return;
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }

    void close_window() {
        // A test may have closed the window itself, and then TearDown finds nothing to do.
        if (!main) return;
        // The answer goes to the back of the queue, so any answers a test left over are used
        // before it.
        ui.answers.push_back(TAnswer::no);
        main->close();
        // The windows go before the vectors and settings they refer to. The container is a member
        // that lives on, so it is emptied by hand for a possible reopening.
        windows.reset();
        main = nullptr;
        vectors.cleanup();
        settings.reset();
    }

    // From now on the main window and the vector list ask the recording windows instead of the shell.
    TRecording_Windows& record_windows() {
        main->set_requests(&recorded);
        main->vector_view().set_windows(&recorded);
        main->vector_choice().set_windows(&recorded);
        return recorded;
    }

    std::string path(const char* name) const { return folder.filePath(name).toStdString(); }

    TVector* click_palette(const char* hint) {
        QToolButton* button = main->vector_choice().button(hint);
        EXPECT_NE(button, nullptr) << hint;
        // A fatal assertion cannot be used in a function that returns a value, hence the check and
        // the early return.
        if (!button) return nullptr;
        button->click();
        // The new vector is taken to be the last one in the container.
        return vectors.find_vector_by_index(vectors.count() - 1);
    }

    QString row_text(int channel, int column) {
        // Channels count from 1, tree items from 0.
        return main->channel_list().topLevelItem(channel - 1)->text(column);
    }
    QString aspect_caption(int aspect) { return main->aspect_button(aspect).text(); }

    QTemporaryDir folder;
    std::string ini_path;
    // Where Patch.ini and Scale.ini are read (and Scale.ini written).
    std::string program_dir = VELUTONE_PROGRAM_DIR;
    TRecording_MIDI_Service service{{"Test port"}};
    // Each scope object is declared after what it refers to, so it is destroyed first.
    TMIDI_Service_Scope service_scope{service};
    TTest_User_Interface ui;
    TScoped_User_Interface ui_scope{ui};
    TVector_Container vectors;
    std::unique_ptr<TGlobal> settings;
    TRecording_Windows recorded;
    std::unique_ptr<TWindows> windows;
    // Belongs to windows; null means that no window is open.
    TMain* main = nullptr;
};
