#pragma once
// Renders a piece's audio on a thread of its own, so that the window that asked goes on drawing and
// answering while it works. The job was composed on the UI thread beforehand (see
// TWorkspace::prepare_audio_export) and is owned here, so the workspace may change meanwhile. The
// UI thread polls fraction() and finished() and may cancel(); every call below is for the thread that
// made the object.
#include "Workspace.h"

#include <atomic>
#include <string>
#include <thread>

enum class TRender_Outcome { running, rendered, cancelled, failed };

class TBackground_Render {
public:
    // Starts at once.
    TBackground_Render(TWorkspace::TAudio_Export job, std::string path);
    // An unfinished render is cancelled and waited for, so that it leaves no file behind.
    ~TBackground_Render();
    TBackground_Render(const TBackground_Render&) = delete;
    TBackground_Render& operator=(const TBackground_Render&) = delete;

    double fraction() const { return fraction_.load(); }
    bool finished() const { return outcome_.load() != TRender_Outcome::running; }
    void cancel() { cancel_.store(true); }
    void wait();

    // Valid once finished(): the outcome, the "Cannot write" message of a failure, and the levels.
    TRender_Outcome outcome() const { return outcome_.load(); }
    const std::string& error() const { return error_; }
    const TRender_Report& report() const { return report_; }

private:
    void run();

    const TWorkspace::TAudio_Export job_;
    const std::string path_;
    std::atomic<double> fraction_{0};
    std::atomic<bool> cancel_{false};
    std::atomic<TRender_Outcome> outcome_{TRender_Outcome::running};
    // Written by the render thread before outcome_ leaves running; read after.
    std::string error_;
    TRender_Report report_;
    std::thread thread_;
};
