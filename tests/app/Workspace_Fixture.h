#pragma once
// A workspace as start-up leaves it, on a recording seam, recording MIDI ports, a settings store in a
// temporary folder and a program directory of its own; nothing touches the user's settings or ports.
#include "Workspace.h"

#include "Scale_Container.h"
#include "Text_File.h"
#include "Vector_Info.h"
#include "recording/Recording_Port.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

// Posted messages are kept under a lock: the player's timer thread posts while the test reads them.
class TTest_User_Interface : public TRecording_User_Interface {
public:
    TTest_User_Interface() { queue_.reserve(1 << 16); }
    void post_message(int message, std::intptr_t first, std::intptr_t second) override {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back({message, first, second});
    }
    std::vector<TPosted_Message> take_posted() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<TPosted_Message> taken;
        taken.swap(queue_);
        queue_.reserve(1 << 16);
        return taken;
    }

private:
    std::mutex mutex_;
    std::vector<TPosted_Message> queue_;
};

inline std::string source_fixture(const std::string& name) {
    return std::string(VELUTONE_APP_FIXTURES) + "/" + name;
}

class Workspace_Test : public ::testing::Test {
protected:
    explicit Workspace_Test(std::vector<std::string> port_names = {"Port A", "Port B"})
        : service(std::move(port_names)) {}

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        write_program_file("Scale.ini", "               Major = c:g: 2 2 1 2 2 2 1\r\n"
                                        "               Minor = a:e: 2 1 2 2 1 2 2\r\n"
                                        "              Dorian = d:a: 2 1 2 2 2 1 2\r\n");
        write_program_file("Patch.ini", "Piano\r\nOrgan\r\nFlute\r\n");
        start();
    }
    void TearDown() override { workspace.reset(); }

    // A fresh start of the program, on the same settings store unless it is to be a first run.
    void start(bool first_run = false) {
        workspace.reset();
        if (first_run) QFile::remove(dir.filePath("settings.ini"));
        scale_container().clear();
        vector_info() = TVector_Info{};
        settings = std::make_unique<TGlobal>(
            std::make_unique<QSettings>(dir.filePath("settings.ini"), QSettings::IniFormat), nullptr,
            program_dir());
        workspace = std::make_unique<TWorkspace>(*settings, vectors);
        workspace->start_up();
    }

    std::string program_dir() const { return dir.path().toStdString() + "/"; }
    std::string path(const std::string& name) const {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    void write_program_file(const std::string& name, const std::string& text) const {
        write_file_atomically(path(name), text);
    }
    std::string read(const std::string& name) const { return read_file_bytes(path(name)); }
    bool exists(const std::string& name) const {
        return QFile::exists(dir.filePath(QString::fromStdString(name)));
    }

    // Hands the posted notifications to the workspace as the window's message loop does.
    void deliver() {
        for (const TPosted_Message& message : ui.take_posted())
            workspace->handle_message(message);
    }

    // Writes text as a project file and loads it.
    bool load_text(const std::string& text, const std::string& name = "hand.vlt") {
        write_program_file(name, text);
        return workspace->load_project(path(name));
    }

    QTemporaryDir dir;
    TTest_User_Interface ui;
    TScoped_User_Interface ui_scope{ui};
    TRecording_MIDI_Service service;
    TMIDI_Service_Scope service_scope{service};
    TVector_Container vectors;
    std::unique_ptr<TGlobal> settings;
    std::unique_ptr<TWorkspace> workspace;
};
