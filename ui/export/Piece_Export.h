#pragma once
// Exports the open piece to a file whose extension names the format. Audio is composed on the UI
// thread and rendered on a thread of its own behind a progress dialog that can cancel it, so the
// windows go on drawing; MIDI files and scores are written at once. Failures are shown to the user.
#include <string>

class QWidget;
class TWorkspace;

// True when the file was written; false when it was cancelled (nothing is left behind), failed or the
// name asks for no export format.
bool export_piece(TWorkspace& workspace, const std::string& path, bool normalize, QWidget* parent);
