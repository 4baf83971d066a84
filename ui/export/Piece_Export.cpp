/*
 * Sends a path to the writer its extension calls for: the workspace writes MIDI files and scores
 * directly, while audio is composed first and then rendered by a TBackground_Render. During the
 * render a nested event loop runs, whose timer carries progress to the dialog and cancellation to
 * the render, and ends the loop once there is an outcome. The render lives on the stack of
 * export_piece and is joined before its outcome is read.
 */
#include "Piece_Export.h"

#include "Background_Render.h"
#include "Workspace.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <optional>

namespace {

constexpr int progress_steps = 1000;

// Runs on the UI thread until the render ends or is cancelled; the nested loop keeps every window
// drawn meanwhile.
TRender_Outcome render_with_progress(TBackground_Render& render, const std::string& path, QWidget* parent) {
    QProgressDialog progress(
        QString("Rendering %1...").arg(QFileInfo(QString::fromStdString(path)).fileName()), "Cancel", 0,
        progress_steps, parent);
    progress.setObjectName("Export_Progress");
    progress.setWindowTitle("Export");
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // Otherwise the dialog would reset and hide itself on reaching step 1000, although the render
    // may not have finished yet.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(40);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // Closing the dialog cancels it without the signal.
        if (progress.wasCanceled()) render.cancel();
        progress.setValue(static_cast<int>(render.fraction() * progress_steps));
        if (render.finished()) loop.quit();
    });
    // Cancelling only asks: the loop goes on until the render thread reports its outcome.
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&render] { render.cancel(); });
    progress.show();
    poll.start();
    if (!render.finished()) loop.exec();
    // The loop also ends when the program quits: the render must not outlive its dialog.
    if (!render.finished()) render.cancel();
    render.wait();
    return render.outcome();
}

} // namespace

bool export_piece(TWorkspace& workspace, const std::string& path, bool normalize, QWidget* parent) {
    switch (export_kind(path)) {
    case TExport_Kind::none:
        return false;
    case TExport_Kind::audio:
        break;
    default:
        return workspace.write_file(path);
    }
    // Set before the job is prepared, because prepare_audio_export takes no argument for it and
    // works from the workspace.
    workspace.set_normalize_audio(normalize);
    std::optional<TWorkspace::TAudio_Export> job;
    try {
        job = workspace.prepare_audio_export();
    } catch (const std::exception& error) {
        show_message(write_error_text(path, error));
        return false;
    }
    if (!job) return false;
    TBackground_Render render(std::move(*job), path);
    switch (render_with_progress(render, path, parent)) {
    case TRender_Outcome::rendered:
        return true;
    case TRender_Outcome::failed:
        // The render thread only stored this text; it is shown here because message windows belong
        // to the UI thread.
        show_message(render.error());
        return false;
    // A cancelled render needs no message, as the user asked for it.
    default:
        return false;
    }
}
