// velutone-cli numbers ... and velutone-cli function ...: the number generator and the function
// importer without their dialogs; each prints its vector as the vector command does.
#include "Commands.h"

#include "Exceptions.h"
#include "Function_Import.h"
#include "Number_Generator.h"
#include "User_Interface.h"
#include "Vector_Container.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The noise stays text while the command line is parsed; run_numbers turns it into fields.noise.
struct TNumbers_Request {
    TNumber_Generator_Fields fields;
    std::string noise = "none";
};

struct TFunction_Request {
    std::string function;
    std::string size = "100";
};

// Adds the importer's vector (which computes its bounds) and prints it.
int add_and_print(std::unique_ptr<TVector> vector) {
    // Ownership goes to the container, so added is only borrowed from here on; null means the
    // vector was refused.
    TVector* added = vector_container().add_vector(std::move(vector));
    if (!added) return exit_failed;
    print_vector(*added, std::nullopt);
    return 0;
}

// Takes its own copy, so filling in the noise mode leaves the request held by the callback
// unchanged.
int run_numbers(TNumbers_Request request) {
    request.fields.noise = request.noise == "white"   ? TNoise_Mode::white
                           : request.noise == "brown" ? TNoise_Mode::brown
                                                      : TNoise_Mode::none;
    try {
        std::unique_ptr<TData_Vector> vector = generate_numbers(request.fields);
        // A run without numbers gives null, which counts as success: a note on standard error,
        // nothing on standard output, status 0.
        if (!vector) {
            std::fprintf(stderr, "velutone-cli numbers: no number results\n");
            return 0;
        }
        return add_and_print(std::move(vector));
    } catch (const std::exception& error) {
        show_message(error_class_name(error) + ": " + error_text(error));
        return exit_failed;
    }
}

int run_function(const TFunction_Request& request) {
    std::optional<TFunction_Kind> kind = find_function_kind(request.function);
    if (!kind) return exit_failed;
    return add_and_print(function_vector(*kind, request.size));
}

} // namespace

// Tries the candidates in order and returns the first that is a directory. For an executable
// /opt/v/bin/velutone-cli these are /opt/v/bin/Examples, then /opt/v/share/velutone/Examples, then
// the source tree.
std::string examples_folder() {
    std::error_code error;
    fs::path executable = fs::read_symlink("/proc/self/exe", error);
    std::vector<fs::path> candidates;
    // Without the executable's path only the source tree remains as a candidate, so the list is
    // never empty and back() below is valid.
    if (!error) {
        candidates.push_back(executable.parent_path() / "Examples");
        candidates.push_back(executable.parent_path() / ".." / "share" / "velutone" / "Examples");
    }
    candidates.push_back(fs::path(VELUTONE_SOURCE_DIR) / "data" / "Examples");
    for (const fs::path& candidate : candidates)
        if (fs::is_directory(candidate, error)) return fs::weakly_canonical(candidate, error).string();
    // No candidate exists: the source tree's path is returned all the same, so a caller gets a
    // path that may not be there.
    return candidates.back().string();
}

void add_import_commands(CLI::App& app) {
    // CLI11 writes the parsed values through references into this object after this function has
    // returned; the callback's copy of the shared pointer keeps it alive until then.
    auto numbers = std::make_shared<TNumbers_Request>();
    CLI::App* numbers_command =
        app.add_subcommand("numbers", "Run the number generator and print its vector");
    TNumber_Generator_Fields& fields = numbers->fields;
    // capture_default_str records the field's value at this moment for the help text, so the
    // defaults shown are those of TNumber_Generator_Fields itself.
    numbers_command->add_option("--begin", fields.begin, "First value of a run")->capture_default_str();
    numbers_command->add_option("--end", fields.end, "Last value of a run")->capture_default_str();
    numbers_command->add_option("--skip", fields.skip, "Leave out every SKIP-th position of a run")
        ->capture_default_str();
    numbers_command->add_option("--increment", fields.increment, "Step within a run (below 1 counts as 1)")
        ->capture_default_str();
    numbers_command->add_option("--iterations", fields.iterations, "Number of runs")->capture_default_str();
    numbers_command->add_option("--noise", numbers->noise, "Noise added to every value")
        ->check(CLI::IsMember({"none", "white", "brown"}))
        ->capture_default_str();
    numbers_command->add_option("--low", fields.low, "Low end of white noise, mean of brown noise")
        ->capture_default_str();
    numbers_command->add_option("--high", fields.high, "High end of white noise, deviation of brown noise")
        ->capture_default_str();
    numbers_command->callback([numbers] { command_exit_status() = run_numbers(*numbers); });

    auto function = std::make_shared<TFunction_Request>();
    CLI::App* function_command = app.add_subcommand("function", "Insert a function and print its vector");
    function_command->add_option("FUNCTION", function->function, "Sinus, Cosinus or Random")
        ->required()
        ->check(CLI::IsMember({"Sinus", "Cosinus", "Random"}));
    // The size is not checked here; its text goes unparsed to function_vector.
    function_command->add_option("--size", function->size, "Number of elements, 10 to 30000")
        ->capture_default_str();
    function_command->callback([function] { command_exit_status() = run_function(*function); });
}
