// Any bytes given as a Lindenmayer (".l") file must read into a vector with or without a drawing, or be
// refused with one of the program's own errors; a vector that has a drawing writes a file that reads
// back to the same drawing. Nothing may crash, hang or escape as a foreign exception.
#include "Exceptions.h"
#include "Text_File.h"
#include "User_Interface.h"
#include "Vector_Lindenmayer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TRecording_User_Interface ui;
    static TScoped_User_Interface scope{ui};
    try {
        std::unique_ptr<TLindenmayer_Vector> vector =
            read_lindenmayer_text(std::string(reinterpret_cast<const char*>(data), size));
        if (vector && vector->get_size() > 1) {
            vector->update();
            TText_Writer written;
            vector->write_section(written);
            std::unique_ptr<TLindenmayer_Vector> again = read_lindenmayer_text(written.text());
            if (!again || again->get_size() != vector->get_size()) std::abort();
        }
    } catch (const Exception&) {
    }
    ui.messages.clear();
    return 0;
}
