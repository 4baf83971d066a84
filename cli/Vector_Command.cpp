// velutone-cli vector KIND [options]: creates a vector the way the generator palette does, adds it to
// the vector list and prints its elements, so that its numbers can be checked without a window.
//
// The run is a fixed row of steps over one request: create, apply the --set values, kind hooks,
// generate, add, steps on the added vector, print. An option fills a field of TVector_Request in
// add_request_options and is acted on in the step where it belongs.
#include "Commands.h"
#include "Project_File.h"

#include "Data_Importers.h"
#include "Data_Vector.h"
#include "Exceptions.h"
#include "Image_Pixel_Source.h"
#include "Number_Text.h"
#include "String_Functions.h"
#include "Transforms.h"
#include "User_Interface.h"
#include "User_Vector.h"
#include "Vector_1D.h"
#include "Vector_Complex_Map.h"
#include "Vector_Container.h"
#include "Vector_Kinds.h"
#include "Vector_Lindenmayer.h"
#include "Vector_List.h"

#include <CLI/CLI.hpp>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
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
    // The decimals of pi or e, as many as the palette's input box would be answered with.
    std::optional<std::int32_t> pi;
    std::optional<std::int32_t> e;
    // "NAME" or "NAME=ARGUMENT": the transform of the added vector, printed instead of it.
    std::optional<std::string> transform;
    std::optional<std::string> dimension;
    // Columns of a spreadsheet file (--from FILE.csv), by header or number; and whether rows with a
    // bad cell are left out instead of refusing the file.
    std::vector<std::string> columns;
    bool skip_bad = false;
};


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
    command.add_option(
        "--from", request.from,
        "Import a file instead, by its extension: .txt letters, .bmp image (up to three vectors), "
        ".csv or .tsv columns (see --column), "
        ".l Lindenmayer file, .vlt project (then KIND is the NAME of one of its vectors), anything else a "
        "number file");
    command.add_option(
        "--save", request.save,
        "Write the vector to a file in its own format (.l for Lindenmayer, a number file for Data)");
    command.add_option("--pi", request.pi,
                       "Insert the first N decimals of pi instead (N <= 2 inserts nothing)");
    command.add_option("--e", request.e, "Insert the first N decimals of e instead (N <= 2 inserts nothing)");
    command
        .add_option("--transform", request.transform,
                    "Transform the vector and print the result instead, e.g. \"Add constant=2.5\"")
        ->type_name("NAME[=ARGUMENT]");
    command
        .add_option("--column", request.columns,
                    "With --from FILE.csv or .tsv: a column by header or number (repeat for X, Y, Z; "
                    "default the first numeric column)")
        ->type_name("NAME|NUMBER")
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    command.add_flag(
        "--skip-bad", request.skip_bad,
        "With --from FILE.csv: leave out rows with empty or non-numeric cells instead of refusing");
    command
        .add_option("--dimension", request.dimension,
                    "Dimension the transform reads (default Y, else X, else Z)")
        ->check(CLI::IsMember({"X", "Y", "Z"}));
}

std::string known_kinds() {
    std::string list;
    for (const auto& kind : vector_kinds())
        list += (list.empty() ? "" : ", ") + ("\"" + kind.type_word + "\"");
    return list;
}

// As the vector list's "Insert from File": the file's kind follows its extension. Nothing comes of
// an error (its message shown) and of a number file of fewer than two values.
std::vector<std::unique_ptr<TVector>> read_step(const std::string& path, const TVector_Request& request) {
    const bool csv = is_csv_file(path);
    if (!csv && (!request.columns.empty() || request.skip_bad))
        throw TUsage_Error("--column and --skip-bad are for .csv and .tsv files");
    if (request.columns.size() > 3) throw TUsage_Error("give one, two or three --column");
    std::vector<std::unique_ptr<TVector>> vectors =
        csv ? insert_csv_file(path, request.columns, request.skip_bad ? TBad_Cells::skip : TBad_Cells::refuse)
            : insert_from_file(path, load_bitmap_file);
    if (vectors.empty()) throw TCommand_Failed("nothing inserted from " + path);
    return vectors;
}

// As the palette's pi and e buttons: two numbers or fewer insert nothing.
std::vector<std::unique_ptr<TVector>> decimals_step(TDecimals which, std::int32_t count) {
    std::vector<std::unique_ptr<TVector>> vectors;
    if (count <= 2) return vectors;
    std::unique_ptr<TData_Vector> decimals = insert_decimals(which, examples_folder(), count);
    if (!decimals) throw TCommand_Failed("cannot insert the decimals");
    vectors.push_back(std::move(decimals));
    return vectors;
}

bool is_project_file(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".vlt";
}

// A named vector of a project file: the file's vectors are read as Load vectors reads them, into a list
// of their own, and the named one is taken out of it.
std::vector<std::unique_ptr<TVector>> project_vector_step(const std::string& path, const std::string& name) {
    if (name.empty()) {
        show_message("velutone-cli vector: --from " + path + " needs the NAME of one of its vectors");
        throw TCommand_Failed("no vector name");
    }
    TVector_Container project_vectors;
    TText_Reader file = TText_Reader::from_file(path);
    read_global_section(file, true);
    read_vector_list(file, project_vectors);
    std::unique_ptr<TVector> vector =
        project_vectors.find_vector_by_name(name) ? project_vectors.remove_vector(name) : nullptr;
    if (!vector) throw TCommand_Failed("the project " + path + " has no vector named \"" + name + "\"");
    std::vector<std::unique_ptr<TVector>> vectors;
    vectors.push_back(std::move(vector));
    return vectors;
}

std::vector<std::unique_ptr<TVector>> create_step(const TVector_Request& request) {
    if (request.from && is_project_file(*request.from))
        return project_vector_step(*request.from, request.kind);
    const int sources =
        !request.kind.empty() + request.from.has_value() + request.pi.has_value() + request.e.has_value();
    if (sources > 1) throw TUsage_Error("give one of KIND, --from, --pi and --e");
    if (request.from) return read_step(*request.from, request);
    if (request.pi) return decimals_step(TDecimals::pi, *request.pi);
    if (request.e) return decimals_step(TDecimals::e, *request.e);
    if (request.kind.empty())
        throw TUsage_Error("KIND, --from, --pi or --e is required; known kinds: " + known_kinds());
    const TVector_Kind* kind = find_vector_kind(request.kind);
    if (!kind)
        throw TUsage_Error("unknown vector kind \"" + request.kind + "\"; known kinds: " + known_kinds());
    std::unique_ptr<TVector> vector = kind->create(request.size.value_or(kind->palette_size));
    // These kinds take their size from their grid or their drawing: a --size would be dropped unseen.
    if (request.size && (vector->can_zoom() || dynamic_cast<TLindenmayer_Vector*>(vector.get()))) {
        show_message("velutone-cli vector: --size: the size of a \"" + kind->type_word +
                     "\" vector follows its parameters; set those with --set");
        throw TCommand_Failed("--size");
    }
    if (request.size && *request.size < 1) {
        show_message(size_must_be_bigger_text);
        throw TCommand_Failed("--size");
    }
    // The palette's L-system: its drawing sets the size.
    if (auto* lindenmayer = dynamic_cast<TLindenmayer_Vector*>(vector.get()))
        lindenmayer->build_rules(palette_rule_lines());
    std::vector<std::unique_ptr<TVector>> vectors;
    vectors.push_back(std::move(vector));
    return vectors;
}


// As the User Editor's OK: the formulas are assigned (with the constants the --set values gave), then
// the state takes the size, the initial point and the constants.
void user_vector_steps(TUser_Vector& vector, const TVector_Request& request) {
    std::array<std::string, 3> typed = {vector.formula(0), vector.formula(1), vector.formula(2)};
    for (const std::string& assignment : request.formulas) {
        const std::size_t equals = assignment.find('=');
        // As people type them: "y = x + 1" is "Y=x+1".
        const std::string key = trim_blanks(assignment.substr(0, equals));
        const char letter =
            key.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))) : 0;
        const int d = letter == 'X'   ? dimension_x
                      : letter == 'Y' ? dimension_y
                      : letter == 'Z' ? dimension_z
                                      : -1;
        if (equals == std::string::npos || d < 0)
            throw TUsage_Error("--formula needs X=TEXT, Y=TEXT or Z=TEXT, not \"" + assignment + "\"");
        typed[d] = trim_blanks(assignment.substr(equals + 1));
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
    // As the complex-map editor's OK: the grid follows the sizes that --set gave.
    if (auto* map = dynamic_cast<TVector_Complex_Map*>(&vector)) map->apply_parameters(map->get_parameters());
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
    if (auto* data = dynamic_cast<TData_Vector*>(&vector)) {
        write_number_file(*data, path);
        return;
    }
    throw TUsage_Error("--save: a \"" + vector.get_type_word() + "\" vector has no file format of its own");
}

// --transform as the transform dialog's Apply with the name it proposes; the result or nullptr
// (after its message).
TVector* transform_step(TVector& vector, const TVector_Request& request) {
    std::string argument = *request.transform;
    const std::string name = split_at(argument, '=');
    std::optional<TTransform> transform = find_transform(name);
    if (!transform) {
        std::string names;
        for (const char* known : transform_names)
            names += (names.empty() ? "\"" : ", \"") + std::string(known) + "\"";
        throw TUsage_Error("unknown transform \"" + name + "\"; known transforms: " + names);
    }
    const int dimension = !request.dimension          ? transform_default_dimension(vector)
                          : *request.dimension == "X" ? dimension_x
                          : *request.dimension == "Y" ? dimension_y
                                                      : dimension_z;
    if (!vector.has_dimension(dimension)) {
        show_message("velutone-cli vector: --dimension " + *request.dimension + ": a \"" +
                     vector.get_type_word() + "\" vector has no dimension " + *request.dimension);
        return nullptr;
    }
    std::optional<std::string> answer;
    if (request.transform->find('=') != std::string::npos) answer = argument;
    return apply_transform(vector_container(), vector, *transform, dimension,
                           transform_default_name(*transform, vector.get_name()), answer);
}

// Steps on the vector once it is in the vector list; the vector to print, or nullptr.
TVector* added_steps(TVector& vector, const TVector_Request& request) {
    TVector* result = &vector;
    if (request.transform) result = transform_step(vector, request);
    if (result && request.save) save_step(*result, *request.save);
    return result;
}

// The steps before add_vector report their errors the way add_vector does.
std::unique_ptr<TVector> prepared_vector(std::unique_ptr<TVector> vector, const TVector_Request& request) {
    try {
        apply_parameter_sets(*vector, request.sets);
        kind_steps(*vector, request);
        generate_step(*vector);
    } catch (const TUsage_Error&) {
        throw;
    } catch (const TCommand_Failed&) {
        throw;
    } catch (const std::exception& error) {
        report_vector_not_added(*vector, error);
        throw TCommand_Failed(error.what());
    }
    return vector;
}

// As the vector list after an add: a vector whose values are all equal is removed with its message, so
// the command prints none. Only the removal: drawing icons would draw from the random generator, and
// the numbers printed must be those the generator gave.
bool kept_by_the_list(const TVector& vector) {
    const std::string name = vector.get_name();
    TVector_List(vector_container()).remove_constant_vectors();
    return vector_container().find_vector_by_name(name) != nullptr;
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

// One row of fields at a time, each formatted once straight into the row. A finished row goes to
// standard output as printf would have sent it, so the rows keep their places among the messages on
// standard error.
class TRow_Printer {
public:
    void text(std::string_view part) { row_ += part; }
    void index(std::int64_t value) {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        row_.append(digits, result.ptr);
    }
    void value(long double number) {
        row_ += '\t';
        const size_t start = row_.size();
        row_.resize(start + value_room + 1);
        const int length = std::snprintf(row_.data() + start, value_room + 1, "%.21Lg", number);
        if (length >= 0 && static_cast<size_t>(length) <= value_room) {
            row_.resize(start + static_cast<size_t>(length));
            return;
        }
        row_.resize(start);
        row_ += value_text(number);
    }
    void end_row() {
        row_ += '\n';
        std::fwrite(row_.data(), 1, row_.size(), stdout);
        row_.clear();
    }

private:
    // Sign, 21 digits, point and a five-digit exponent fit with room to spare.
    static constexpr size_t value_room = 40;
    std::string row_;
};

} // namespace

void print_vector(TVector& vector, std::optional<std::int64_t> count) {
    static const char* const dimension_names[] = {"X", "Y", "Z"};
    const std::vector<int> present = present_dimensions(vector);
    TRow_Printer printer;
    printer.text("# " + vector.get_type_word() + " \"" + vector.get_name() + "\" size ");
    printer.index(vector.get_size());
    printer.text(" dimensions");
    for (int d : present) {
        printer.text(" ");
        printer.text(dimension_names[d]);
    }
    printer.end_row();
    const std::int64_t last = count.value_or(vector.get_size());
    for (std::int64_t i = 1; i <= last; ++i) {
        printer.index(i);
        for (int d : present) {
            vector.set_dimension(d);
            printer.value(vector.value_at(static_cast<std::int32_t>(i)));
        }
        printer.end_row();
    }
    // Both bound rows are computed before either is printed.
    std::string min_line = "# min", max_line = "# max";
    for (int d : present) {
        vector.set_dimension(d);
        min_line += "\t" + value_text(vector.get_min());
        max_line += "\t" + value_text(vector.get_max());
    }
    printer.text(min_line);
    printer.end_row();
    printer.text(max_line);
    printer.end_row();
}

namespace {

int run_vector_command(const TVector_Request& request) {
    try {
        std::vector<std::unique_ptr<TVector>> created = create_step(request);
        if (created.empty()) std::fprintf(stderr, "velutone-cli vector: nothing was inserted\n");
        int status = 0;
        // An image gives up to three vectors, each added and printed in turn.
        for (std::unique_ptr<TVector>& each : created) {
            TVector* vector = vector_container().add_vector(prepared_vector(std::move(each), request));
            if (vector) vector = added_steps(*vector, request);
            if (vector && !kept_by_the_list(*vector)) vector = nullptr;
            if (!vector) {
                status = exit_failed;
                continue;
            }
            print_vector(*vector, request.count);
        }
        return status;
    } catch (const TUsage_Error& error) {
        std::fprintf(stderr, "velutone-cli vector: %s\n", error.what());
        return exit_usage;
    } catch (const TCommand_Failed&) {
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
