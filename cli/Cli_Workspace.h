#pragma once
// The workspace as velutone-cli uses it: the real settings store and program directory, the console
// seam (messages on standard error, questions answered with their safe choice).
#include "Workspace.h"

TWorkspace& cli_workspace();
TConsole_User_Interface& cli_user_interface();
// Loads a project into the workspace; false (its message already shown) when it could not be read.
bool cli_load(const std::string& path);
