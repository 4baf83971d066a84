#pragma once
// The subcommands of velutone-cli; each lives in its own file and registers itself on the app.
namespace CLI {
class App;
}

// Every command returns its exit status through this, so that main can return it.
int& command_exit_status();

void add_vector_command(CLI::App& app);
