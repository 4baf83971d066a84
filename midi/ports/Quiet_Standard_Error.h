#pragma once
// The MIDI and audio libraries print their own complaints about a missing sequencer, JACK server or
// sound card straight to standard error. Where such failures are expected and reported by the program
// itself (probing devices, trying an audio output), this keeps them off the user's terminal.
#include <fcntl.h>
#include <unistd.h>

class TQuiet_Standard_Error {
public:
    TQuiet_Standard_Error() : saved_(::dup(2)) {
        int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, 2);
        if (null >= 0) ::close(null);
    }
    ~TQuiet_Standard_Error() {
        if (saved_ < 0) return;
        ::dup2(saved_, 2);
        ::close(saved_);
    }
    TQuiet_Standard_Error(const TQuiet_Standard_Error&) = delete;
    TQuiet_Standard_Error& operator=(const TQuiet_Standard_Error&) = delete;

private:
    int saved_;
};
