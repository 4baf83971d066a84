// velutone-cli vector KIND [options]: creates a vector the way the generator palette does, adds it to
// the vector list and prints its elements, so that its numbers can be checked without a window.
//
// The run is a fixed row of steps over one request: create, apply the --set values, kind hooks,
// generate, add, steps on the added vector, print. An option fills a field of TVector_Request in
// add_request_options and is acted on in the step where it belongs.
#include "Commands.h"

#include "Exceptions.h"
#include "Number_Text.h"
#include "String_Functions.h"
#include "User_Interface.h"
#include "User_Vector.h"
#include "Vector_1D.h"
#include "Vector_Container.h"
#include "Vector_Kinds.h"
#include "Vector_Lindenmayer.h"

#include <CLI/CLI.hpp>
#include <array>
#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// What the command line asks for; one field per option.
struct TVector_Request {
    std::string kind;
    std::optional<std::int32_t> size;
    // "NAME=VALUE" in the order given.
    std::vector<std::string> sets;
    std::optional<std::int64_t> count;
    // "X=TEXT", "Y=TEXT", "Z=TEXT" for a user-defined vector.
    std::vector<std::string> formulas;
    std::optional<std::string> plot_lines;
    // A file to read the vector from instead of creating a KIND.
    std::optional<std::string> from;
    // A file to write the vector to, in its kind's own file format.
    std::optional<std::string> save;
};

// A command line that cannot be carried out as written; reported on standard error, exit status 2.
class TUsage_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A vector that could not be made; its message has been shown, exit status 1.
class TVector_Failed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

void add_request_options(CLI::App& command, TVector_Request& request) {
    command.add_option("KIND", request.kind, "Type word of the kind, e.g. \"White Noise\" (or --from)");
    command.add_option("--size", request.size, "Number of elements (default: the palette size of the kind)");
    command.add_option("--set", request.sets, "Set a parameter by name before generating (repeatable)")
        ->type_name("NAME=VALUE")
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    command.add_option("--count", request.count, "Number of elements to print (default: the size)");
    command.add_option("--formula", request.formulas, "Formula of a \"User defined\" vector (repeatable)")
        ->type_name("X|Y|Z=TEXT")
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    command.add_option("--plot-lines", request.plot_lines, "Join the points with lines")
        ->check(CLI::IsMember({"on", "off"}));
    command.add_option("--from", request.from,
                       "Read the vector from a file instead: a Lindenmayer file (.l)");
    command.add_option("--save", request.save,
                       "Write the vector to a file in its own format (.l for Lindenmayer)");
}

std::string known_kinds() {
    std::string list;
    for (const auto& kind : vector_kinds())
        list += (list.empty() ? "" : ", ") + ("\"" + kind.type_word + "\"");
    return list;
}

bool has_extension(const std::string& path, const std::string& extension) {
    if (path.size() < extension.size()) return false;
    for (size_t i = 0; i < extension.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(path[path.size() - extension.size() + i])) !=
            extension[i])
            return false;
    return true;
}

// As the vector list's "Insert from File": the file's kind follows its extension.
std::unique_ptr<TVector> read_step(const std::string& path) {
    if (!has_extension(path, ".l"))
        throw TUsage_Error("--from reads Lindenmayer files (.l), not \"" + path + "\"");
    try {
        return read_lindenmayer_file(path);
    } catch (const std::exception& error) {
        show_message("Cannot insert: " + path + " due to " + error_class_name(error) +
                     ". Message is: " + error_text(error));
        throw TVector_Failed(error.what());
    }
}

std::unique_ptr<TVector> create_step(const TVector_Request& request) {
    if (request.from) {
        if (!request.kind.empty()) throw TUsage_Error("give either KIND or --from, not both");
        return read_step(*request.from);
    }
    if (request.kind.empty()) throw TUsage_Error("KIND or --from is required; known kinds: " + known_kinds());
    const TVector_Kind* kind = find_vector_kind(request.kind);
    if (!kind)
        throw TUsage_Error("unknown vector kind \"" + request.kind + "\"; known kinds: " + known_kinds());
    std::unique_ptr<TVector> vector = kind->create(request.size.value_or(kind->palette_size));
    // The palette's L-system: its drawing sets the size.
    if (auto* lindenmayer = dynamic_cast<TLindenmayer_Vector*>(vector.get()))
        lindenmayer->build_rules(palette_rule_lines());
    return vector;
}

void apply_sets(TVector& vector, const TVector_Request& request) {
    for (const std::string& assignment : request.sets) {
        if (assignment.find('=') == std::string::npos)
            throw TUsage_Error("--set needs NAME=VALUE, not \"" + assignment + "\"");
        std::string value = assignment;
        std::string name = split_at(value, '=');
        std::optional<long double> number = try_parse_real(value);
        if (!number) throw TUsage_Error("--set " + name + ": \"" + value + "\" is not a number");
        if (!vector.set_parameter(name, *number))
            throw TUsage_Error("a \"" + vector.get_type_word() + "\" vector has no parameters to set");
    }
}

// As the User Editor's OK: the formulas are assigned (with the constants the --set values gave), then
// the state takes the size, the initial point and the constants.
void user_vector_steps(TUser_Vector& vector, const TVector_Request& request) {
    std::array<std::string, 3> typed = {vector.formula(0), vector.formula(1), vector.formula(2)};
    for (const std::string& assignment : request.formulas) {
        const std::size_t equals = assignment.find('=');
        const std::string key = trim_blanks(assignment.substr(0, equals));
        const int d = key == "X" ? dimension_x : key == "Y" ? dimension_y : key == "Z" ? dimension_z : -1;
        if (equals == std::string::npos || d < 0)
            throw TUsage_Error("--formula needs X=TEXT, Y=TEXT or Z=TEXT, not \"" + assignment + "\"");
        typed[d] = assignment.substr(equals + 1);
    }
    using TDS = TVector_Dynamic_System;
    const std::array<long double, 3> initial = {
        vector.get_parameter(TDS::p_x0), vector.get_parameter(TDS::p_y0), vector.get_parameter(TDS::p_z0)};
    const std::array<long double, 5> constants = {
        vector.get_parameter(TDS::p_a), vector.get_parameter(TDS::p_b), vector.get_parameter(TDS::p_c),
        vector.get_parameter(TDS::p_d), vector.get_parameter(TDS::p_e)};
    for (int d = dimension_x; d <= dimension_z; ++d)
        vector.assign_formula(d, typed[d], constants);
    vector.set_state(vector.get_size(), initial, constants);
}

// Kind-specific preparation after the --set values and before generating.
void kind_steps(TVector& vector, const TVector_Request& request) {
    if (request.plot_lines) vector.set_plot_lines(*request.plot_lines == "on");
    auto* user = dynamic_cast<TUser_Vector*>(&vector);
    if (user)
        user_vector_steps(*user, request);
    else if (!request.formulas.empty())
        throw TUsage_Error("--formula is for \"User defined\" vectors only");
}

void generate_step(TVector& vector) {
    if (auto* one_d = dynamic_cast<T1D_Vector*>(&vector)) one_d->generate();
}

// --save: each kind that has a file format of its own writes it.
void save_step(TVector& vector, const std::string& path) {
    if (auto* lindenmayer = dynamic_cast<TLindenmayer_Vector*>(&vector)) {
        write_lindenmayer_file(*lindenmayer, path);
        return;
    }
    throw TUsage_Error("--save: a \"" + vector.get_type_word() + "\" vector has no file format of its own");
}

// Steps on the vector once it is in the vector list.
void added_steps(TVector& vector, const TVector_Request& request) {
    if (request.save) save_step(vector, *request.save);
}

// The steps before add_vector report their errors the way add_vector does.
std::unique_ptr<TVector> prepared_vector(const TVector_Request& request) {
    std::unique_ptr<TVector> vector = create_step(request);
    try {
        apply_sets(*vector, request);
        kind_steps(*vector, request);
        generate_step(*vector);
    } catch (const TUsage_Error&) {
        throw;
    } catch (const std::exception& error) {
        show_message("Error when trying to create vector " + vector->get_name() + ": " + error_text(error) +
                     ". Vector has not been added.");
        throw TVector_Failed(error.what());
    }
    return vector;
}

std::vector<int> present_dimensions(const TVector& vector) {
    std::vector<int> present;
    for (int d = dimension_x; d <= dimension_z; ++d)
        if (vector.has_dimension(d)) present.push_back(d);
    return present;
}

std::string value_text(long double value) {
    return format_text("%.21Lg", value);
}

void print_vector(TVector& vector, std::optional<std::int64_t> count) {
    static const char* const dimension_names[] = {"X", "Y", "Z"};
    const std::vector<int> present = present_dimensions(vector);
    std::string header = "# " + vector.get_type_word() + " \"" + vector.get_name() + "\" size " +
                         format_d(vector.get_size()) + " dimensions";
    for (int d : present)
        header += std::string(" ") + dimension_names[d];
    std::printf("%s\n", header.c_str());
    const std::int64_t last = count.value_or(vector.get_size());
    for (std::int64_t i = 1; i <= last; ++i) {
        std::string line = format_d(i);
        for (int d : present) {
            vector.set_dimension(d);
            line += "\t" + value_text(vector.value_at(static_cast<std::int32_t>(i)));
        }
        std::printf("%s\n", line.c_str());
    }
    std::string min_line = "# min", max_line = "# max";
    for (int d : present) {
        vector.set_dimension(d);
        min_line += "\t" + value_text(vector.get_min());
        max_line += "\t" + value_text(vector.get_max());
    }
    std::printf("%s\n%s\n", min_line.c_str(), max_line.c_str());
}

int run_vector_command(const TVector_Request& request) {
    try {
        TVector* vector = vector_container().add_vector(prepared_vector(request));
        if (!vector) return exit_failed;
        added_steps(*vector, request);
        print_vector(*vector, request.count);
        return 0;
    } catch (const TUsage_Error& error) {
        std::fprintf(stderr, "velutone-cli vector: %s\n", error.what());
        return exit_usage;
    } catch (const TVector_Failed&) {
        return exit_failed;
    } catch (const std::exception& error) {
        show_message(error_class_name(error) + ": " + error_text(error));
        return exit_failed;
    }
}

} // namespace

void add_vector_command(CLI::App& app) {
    CLI::App* command = app.add_subcommand("vector", "Create a vector and print its elements");
    auto request = std::make_shared<TVector_Request>();
    add_request_options(*command, *request);
    command->callback([request] { command_exit_status() = run_vector_command(*request); });
}
