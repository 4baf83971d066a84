// Any bytes given as a project file must either load or be refused with the "Cannot load" report,
// and leave a workspace that can be written again; nothing may crash, hang or escape as an exception.
#include "Global_Refs.h"
#include "Scale_Container.h"
#include "Text_File.h"
#include "User_Interface.h"
#include "Vector_Container.h"
#include "Vector_Info.h"
#include "Workspace.h"
#include "recording/Recording_Port.h"

#include <QSettings>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Members are built in the order of their declaration: dir before the folder path taken from it,
// ui and service before the scopes that refer to them. Reordering them would break this.
struct TFuzz_Setup {
    QTemporaryDir dir;
    std::string folder = dir.path().toStdString() + "/";
    TRecording_User_Interface ui;
    TScoped_User_Interface ui_scope{ui};
    TRecording_MIDI_Service service{{"Fuzz port", "Second port"}};
    TMIDI_Service_Scope service_scope{service};

    TFuzz_Setup() {
        write_file_atomically(folder + "Scale.ini", "               Major = c:g: 2 2 1 2 2 2 1\r\n"
                                                    "               Minor = a:e: 2 1 2 2 1 2 2\r\n");
        write_file_atomically(folder + "Patch.ini", "Piano\r\n");
    }
};

// Made on first use and never deleted, so all inputs share one folder and one set of services.
TFuzz_Setup& setup() {
    static TFuzz_Setup* instance = new TFuzz_Setup;
    return *instance;
}

} // namespace

// libFuzzer calls this once per input; std::abort turns a broken rule into a crash that it
// records.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TFuzz_Setup& s = setup();
    const std::string project = s.folder + "input.vlt";
    write_file_atomically(project, std::string(reinterpret_cast<const char*>(data), size));
    // The scales and vector_info() outlive a call, so they are reset to keep one input from
    // affecting the next.
    scale_container().clear();
    vector_info() = TVector_Info{};
    TGlobal settings(
        std::make_unique<QSettings>(QString::fromStdString(s.folder + "settings.ini"), QSettings::IniFormat),
        nullptr, s.folder);
    TVector_Container vectors;
    {
        // The inner block destroys the workspace before the messages and posted items are cleared
        // and before the vectors it uses are destroyed.
        TWorkspace workspace(settings, vectors);
        workspace.start_up();
        // Drops what start_up reported, so that an old message cannot pass for the load's.
        s.ui.messages.clear();
        const bool loaded = workspace.load_project(project);
        if (!loaded) {
            const std::string report = "Cannot load: " + project + " due to ";
            if (s.ui.messages.empty() || s.ui.messages.back().compare(0, report.size(), report) != 0)
                std::abort();
            if (vectors.count() != 0 || !workspace.file_name().empty()) std::abort();
        }
        if (!workspace.write_file(s.folder + "output.vlt")) std::abort();
    }
    s.ui.messages.clear();
    s.ui.posted.clear();
    return 0;
}
