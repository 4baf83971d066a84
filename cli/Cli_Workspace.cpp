/*
 * Builds the command line's one workspace on first use and gives the commands shared helpers
 * around it. cli_load reaches a project through cli_workspace, which installs the console before
 * the workspace is created and started. Setting parameters detects a kind's own complaint by
 * comparing the console's message count before and after the call.
 */
#include "Cli_Workspace.h"

#include "Commands.h"
#include "Number_Text.h"
#include "String_Functions.h"
#include "Vector_Container.h"

#include <optional>
#include <stdexcept>

TConsole_User_Interface& cli_user_interface() {
    static TConsole_User_Interface ui;
    return ui;
}

TWorkspace& cli_workspace() {
    // Runs once, at the first call; the workspace is never deleted and so lives until the process
    // ends.
    static TWorkspace* workspace = [] {
        install_user_interface(&cli_user_interface());
        auto* created = new TWorkspace(global(), vector_container());
        created->start_up();
        return created;
    }();
    return *workspace;
}

int console_messages_shown() {
    auto* console = dynamic_cast<TConsole_User_Interface*>(&user_interface());
    return console ? console->messages_shown() : 0;
}

void apply_parameter_sets(TVector& vector, const std::vector<std::string>& sets) {
    for (const std::string& assignment : sets) {
        if (assignment.find('=') == std::string::npos)
            throw TUsage_Error("--set needs NAME=VALUE, not \"" + assignment + "\"");
        std::string value = assignment;
        // split_at takes the name off value: "size=12" gives the name "size" and leaves "12" to be
        // parsed.
        const std::string name = split_at(value, '=');
        const std::optional<long double> number = try_parse_real(value);
        if (!number) throw TUsage_Error("--set " + name + ": \"" + value + "\" is not a number");
        const int shown = console_messages_shown();
        if (!vector.set_parameter(name, *number))
            throw TUsage_Error("a \"" + vector.get_type_word() +
                                        "\" vector has no parameters to set");
        // The kind reports a name it does not know with a message and goes on; the command must not.
        if (console_messages_shown() != shown) throw TCommand_Failed("--set " + name);
    }
}

bool cli_load(const std::string& path) { return cli_workspace().load_project(path); }
