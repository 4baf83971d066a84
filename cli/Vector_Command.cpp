#include "Commands.h"

#include <CLI/CLI.hpp>

void add_vector_command(CLI::App& app) {
    app.add_subcommand("vector", "Create a vector and print its elements");
}
