// Any bytes given as "Scale.ini" must load into a list of tone scales that saves and loads again to the
// same names. Nothing may crash, hang or escape as an exception.
#include "Scale_Container.h"
#include "Text_File.h"
#include "User_Interface.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TRecording_User_Interface ui;
    static TScoped_User_Interface scope{ui};
    static const std::string folder = [] {
        auto path =
            std::filesystem::temp_directory_path() / ("velutone_scale_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string() + "/";
    }();
    write_file_atomically(folder + "Scale.ini", std::string(reinterpret_cast<const char*>(data), size));
    TScale_Container scales;
    scales.load_scales(folder + "Scale.ini");
    scales.save_scales(folder + "Saved.ini");
    TScale_Container again;
    again.load_scales(folder + "Saved.ini");
    if (again.count() != scales.count()) std::abort();
    for (int i = 0; i < scales.count(); ++i)
        if (again.name_at(i) != scales.name_at(i)) std::abort();
    ui.messages.clear();
    return 0;
}
