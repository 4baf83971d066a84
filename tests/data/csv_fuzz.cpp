// Any bytes given as a CSV or TSV file must be previewed, and their columns read into a vector or
// refused with one of the program's own errors. Nothing may crash, hang or escape as a foreign
// exception.
#include "Csv_Import.h"
#include "Csv_Reader.h"
#include "Exceptions.h"
#include "Text_File.h"
#include "User_Interface.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TRecording_User_Interface ui;
    static TScoped_User_Interface scope{ui};
    const std::string text = decode_text(std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        const TCsv_Format format = detect_csv_format(text);
        const TCsv_Preview preview = preview_csv(text, format, 20);
        std::vector<std::size_t> columns;
        for (std::size_t c = 0; c < preview.columns.size() && c < 3; ++c)
            columns.push_back(c);
        if (columns.empty()) columns.push_back(0);
        const TCsv_Columns read = read_csv_columns(text, format, columns);
        for (TBad_Cells policy : {TBad_Cells::refuse, TBad_Cells::skip}) {
            try {
                csv_vector(read, format.has_header, policy, "fuzz");
            } catch (const Exception&) {
            }
        }
    } catch (const Exception&) {
    }
    ui.messages.clear();
    return 0;
}
