// Any bytes given as a number file (".prn" and the like) or as the numbers of a project's data section
// must read into a vector or be refused with one of the program's own errors; a vector read from them
// is written and read back unchanged. Nothing may crash, hang or escape as a foreign exception.
#include "Data_Vector.h"
#include "Exceptions.h"
#include "Text_File.h"
#include "User_Interface.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void read_back(TData_Vector& vector) {
    vector.update();
    TText_Writer written;
    vector.write_values(written);
    TText_Reader file = TText_Reader::from_text(written.text());
    TData_Vector again(-1);
    again.read_section(file);
    if (again.get_size() != vector.get_size()) std::abort();
    for (std::int32_t i = 1; i <= vector.get_size(); ++i)
        if (again.get_value(i) != vector.get_value(i)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TRecording_User_Interface ui;
    static TScoped_User_Interface scope{ui};
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        TText_Reader file = TText_Reader::from_text(text);
        TData_Vector numbers(-1);
        numbers.read_section(file);
        if (numbers.get_size() > 0) read_back(numbers);
    } catch (const Exception&) {
    }
    // As a project section: the first byte picks the count the header would give.
    try {
        TText_Reader file = TText_Reader::from_text(text.empty() ? text : text.substr(1));
        TData_Vector section(text.empty() ? 1 : static_cast<unsigned char>(text[0]) % 64 + 1);
        section.read_section(file);
    } catch (const Exception&) {
    }
    ui.messages.clear();
    return 0;
}
