#pragma once
// The subcommands of velutone-cli; each lives in its own file and registers itself on the app.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace CLI {
class App;
}
class TVector;

// Every command returns its exit status through this, so that main can return it.
int& command_exit_status();
// The exit status of a command that failed (its message shown) and of a command line that cannot be
// carried out as written.
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

// A command line that cannot be carried out as written; reported on standard error, exit status 2.
class TUsage_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A fault the command has reported with its message already; exit status 1.
class TCommand_Failed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How many messages the console has shown so far.
int console_messages_shown();
// Sets each "NAME=VALUE" parameter as the kind's set_parameter does; raises TUsage_Error for a
// malformed assignment or a kind without parameters, and TCommand_Failed when the kind reported a
// fault with its own message (a name it does not know, a size it refuses).
void apply_parameter_sets(TVector& vector, const std::vector<std::string>& sets);

void add_vector_command(CLI::App& app);
// numbers (the number generator) and function (the function importer).
void add_import_commands(CLI::App& app);
// info, events, save, ports and play on a project file.
void add_project_commands(CLI::App& app);
// image: a vector drawn into a PNG picture.
void add_image_command(CLI::App& app);

// Prints a vector as the vector command does: a header, one line an element (count of them, else
// all), the bounds.
void print_vector(TVector& vector, std::optional<std::int64_t> count);
// The folder of pi.prn and e.prn: "Examples" beside the executable, else ../share/velutone/Examples,
// else the source tree's data/Examples.
std::string examples_folder();
