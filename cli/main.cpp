/*
 * Registers the subcommands on one parser and parses, which runs the callback of the chosen
 * subcommand; a callback leaves its result in command_exit_status for main to return.
 */
#include "Commands.h"
#include "Exceptions.h"

#include <CLI/CLI.hpp>
#include <cstdio>

int& command_exit_status() {
    static int status = 0;
    return status;
}

int main(int argc, char** argv) {
    CLI::App app{"velutone-cli: Velutone without a window"};
    app.require_subcommand(1);
    app.set_version_flag("--version", std::string("velutone-cli ") + VELUTONE_VERSION);
    add_vector_command(app);
    add_import_commands(app);
    add_project_commands(app);
    add_image_command(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version requests also arrive as a ParseError; app.exit prints them and gives 0.
        return app.exit(error) == 0 ? 0 : 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", error_class_name(error).c_str(), error.what());
        return 1;
    }
    return command_exit_status();
}
