// velutone-cli image KIND [--set NAME=VALUE]... --width W --height H [--colors N] -o FILE.png: draws
// a vector as its own draw does, into a picture of that size, and saves it as PNG. For a complex map
// every pixel is one grid point, so this is a way to get a poster of a fractal.
#include "Commands.h"

#include "Canvas_Png.h"
#include "Colors.h"
#include "Exceptions.h"
#include "Number_Text.h"
#include "String_Functions.h"
#include "Text_File.h"
#include "User_Interface.h"
#include "Vector_1D.h"
#include "Vector_Complex_Map.h"
#include "Vector_Container.h"
#include "Vector_Kinds.h"

#include <CLI/CLI.hpp>
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct TImage_Request {
    std::string kind;
    std::vector<std::string> sets;
    int width = 0;
    int height = 0;
    std::optional<std::int32_t> colors;
    std::string output;
};

// Created, set and generated as the vector command does; nullptr when add_vector refused it (its
// message has been shown).
TVector* added_vector(const TImage_Request& request) {
    const TVector_Kind* kind = find_vector_kind(request.kind);
    if (!kind) throw TUsage_Error("unknown vector kind \"" + request.kind + "\"");
    std::unique_ptr<TVector> vector = kind->create(kind->palette_size);
    apply_parameter_sets(*vector, request.sets);
    try {
        if (auto* map = dynamic_cast<TVector_Complex_Map*>(vector.get()))
            map->apply_parameters(map->get_parameters());
        if (auto* one_d = dynamic_cast<T1D_Vector*>(vector.get())) one_d->generate();
    } catch (const std::exception& error) {
        report_vector_not_added(*vector, error);
        return nullptr;
    }
    return vector_container().add_vector(std::move(vector));
}

// Nothing stops a drawing here, so the map's workers may put their columns on the picture themselves.
class TPicture_Canvas : public TPixel_Canvas {
public:
    using TPixel_Canvas::TPixel_Canvas;
    bool takes_concurrent_columns() const override { return true; }
};

QImage to_image(const TPixel_Canvas& canvas) {
    QImage image(canvas.width(), canvas.height(), QImage::Format_RGB32);
    for (int y = 0; y < canvas.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            const TColor c = canvas.get_pixel(x, y);
            line[x] = qRgb(color_red(c), color_green(c), color_blue(c));
        }
    }
    return image;
}

std::string full_colour_png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw EInOutError("Cannot encode the picture as PNG");
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// With a palette where the colours fit one (the default palette has 255), else in full colour.
void save_png(const TPixel_Canvas& canvas, const std::string& path) {
    std::optional<std::string> bytes = indexed_png(canvas);
    if (!bytes) bytes = full_colour_png(to_image(canvas));
    write_file_atomically(path, *bytes);
}

int run_image_command(const TImage_Request& request) {
    try {
        if (request.colors) {
            // The palette would quietly take the nearest count it has.
            using TPalette = TColor_Implementation;
            if (*request.colors < TPalette::min_color_count || *request.colors > TPalette::max_color_count) {
                show_message(format_text("velutone-cli image: --colors %d is outside %d..%d", *request.colors,
                                         TPalette::min_color_count, TPalette::max_color_count));
                return exit_failed;
            }
            color_palette().set_color_count(*request.colors);
        }
        TVector* vector = added_vector(request);
        if (!vector) return exit_failed;
        TPicture_Canvas canvas(request.width, request.height, clWhite);
        // A complex map paints (right - left) x (bottom - top) points from the origin, so the full
        // picture is asked for; other kinds keep the one-pixel margin of their previews.
        if (dynamic_cast<TVector_Complex_Map*>(vector))
            vector->draw(canvas, vector->get_colour(), 0, 0, request.width, request.height);
        else
            vector->draw(canvas, vector->get_colour(), 0, 0, request.width - 1, request.height - 1);
        save_png(canvas, request.output);
        return 0;
    } catch (const TUsage_Error& error) {
        std::fprintf(stderr, "velutone-cli image: %s\n", error.what());
        return exit_usage;
    } catch (const TCommand_Failed&) {
        return exit_failed;
    } catch (const std::exception& error) {
        show_message(error_class_name(error) + ": " + error_text(error));
        return exit_failed;
    }
}

} // namespace

void add_image_command(CLI::App& app) {
    CLI::App* command =
        app.add_subcommand("image", "Draw a vector into a PNG picture with the colour palette");
    auto request = std::make_shared<TImage_Request>();
    command->add_option("KIND", request->kind, "Type word of the kind, e.g. \"Mandelbrot\"")->required();
    command->add_option("--set", request->sets, "Set a parameter by name (repeatable)")
        ->type_name("NAME=VALUE")
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    command->add_option("--width", request->width, "Width of the picture in pixels")
        ->required()
        ->check(CLI::Range(1, 32767));
    command->add_option("--height", request->height, "Height of the picture in pixels")
        ->required()
        ->check(CLI::Range(1, 32767));
    command->add_option("--colors", request->colors, "Number of palette colours (2..65280; default 255)");
    command->add_option("-o,--output", request->output, "The PNG file to write")->required();
    command->callback([request] { command_exit_status() = run_image_command(*request); });
}
