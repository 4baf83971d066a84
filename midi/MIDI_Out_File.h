#pragma once
// Writes the event list as a Standard MIDI File of format 1 with division 8 (one tick per
// thirty-second note): a tempo track with the meter and tempo, then one track per used channel in
// ascending channel order. The file is built in memory and replaces the target only once complete,
// so a failed export never destroys the previous file.
#include "MIDI_Container.h"

#include <string>

class TMIDI_Out_File {
  public:
    explicit TMIDI_Out_File(std::string path);
    TMIDI_Out_File(const TMIDI_Out_File&) = delete;
    TMIDI_Out_File& operator=(const TMIDI_Out_File&) = delete;

    // Raises EInOutError when the file cannot be created or written; the previous file then stays.
    void write_midi_file(const TMIDI_Container& list);

  private:
    std::string path_;
};

// The bytes of the whole file, as write_midi_file writes them.
std::string midi_file_bytes(const TMIDI_Container& list);
