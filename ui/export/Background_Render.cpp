/*
 * Runs one audio render on its own thread. While it works, the progress callback publishes the
 * fraction and answers false once cancel() was called; a render that returns false counts as
 * cancelled, and one that throws as failed.
 */
#include "Background_Render.h"

// The thread starts inside the initializer list, so thread_ must stay the last member: run() uses
// all the others, and they have to be constructed first.
TBackground_Render::TBackground_Render(TWorkspace::TAudio_Export job, std::string path)
    : job_(std::move(job)), path_(std::move(path)), thread_([this] { run(); }) {}

TBackground_Render::~TBackground_Render() {
    cancel();
    wait();
}

void TBackground_Render::wait() {
    // The check lets wait() be called again, as the destructor does after an explicit wait.
    if (thread_.joinable()) thread_.join();
}

void TBackground_Render::run() {
    TRender_Outcome outcome = TRender_Outcome::failed;
    try {
        const bool done = render_audio(job_.piece, job_.options, path_,
                                       report_, [this](double fraction) {
                                           fraction_.store(fraction);
                                           return !cancel_.load();
                                       });
        outcome = done ? TRender_Outcome::rendered : TRender_Outcome::cancelled;
    } catch (const std::exception& error) {
        error_ = write_error_text(path_, error);
    }
    outcome_.store(outcome);
}
