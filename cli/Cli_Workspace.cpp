#include "Cli_Workspace.h"

#include "Vector_Container.h"

TConsole_User_Interface& cli_user_interface() {
    static TConsole_User_Interface ui;
    return ui;
}

TWorkspace& cli_workspace() {
    static TWorkspace* workspace = [] {
        install_user_interface(&cli_user_interface());
        auto* created = new TWorkspace(global(), vector_container());
        created->start_up();
        return created;
    }();
    return *workspace;
}

bool cli_load(const std::string& path) { return cli_workspace().load_project(path); }
