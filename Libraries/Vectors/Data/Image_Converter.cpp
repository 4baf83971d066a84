/*
 * The picture is scanned once for a second colour beside white, and the answer chooses between
 * three component vectors filled row by row and one curve filled column by column. Both builders
 * read the picture through the same pixel interface and strip each colour to its lower three bytes
 * before using it. The scan always comes first, so a conversion reads at least some pixels twice.
 * Progress goes to an optional callback, which starts again from 0 in each phase.
 */
#include "Image_Converter.h"

#include "Checked.h"

const char* const image_phase_scanning = "Scanning";
const char* const image_phase_colour_to_rgb = "Color to RGB";
const char* const image_phase_to_vector = "Bitmap to vector";

namespace {

const char* const no_pixels_text = "The picture has no pixels";

constexpr TColor background = clWhite;

// Drops the top byte, so colours that differ only there compare equal and 0x01FFFFFF still counts
// as white.
TColor plain_rgb(TColor colour) {
    return colour & 0xFFFFFF;
}

void report(const TImage_Progress& progress, const char* phase, int done, int total) {
    // The product is formed in 64 bits because 100 * done would leave the 32-bit range beyond
    // about 21 million. Callers pass the row or column about to be read, so row 50 of 200 reports
    // 25 and a phase ends just below 100.
    if (progress) progress(phase, total > 0 ? static_cast<int>(100LL * done / total) : 0);
}

std::unique_ptr<TData_Vector> coloured_vector(const char* name, TColor colour, std::int32_t size) {
    auto vector = std::make_unique<TData_Vector>(size);
    vector->set_name(name);
    vector->set_colour(colour);
    return vector;
}

std::vector<std::unique_ptr<TData_Vector>> colour_to_rgb(const TPixel_Source& picture,
                                                         const TImage_Progress& progress) {
    const int width = picture.width(), height = picture.height();
    // The largest element index used below equals this product, so checking it here covers the
    // index arithmetic in the loop as well.
    const std::int32_t size = checked_mul<std::int32_t>(width, height);
    std::vector<std::unique_ptr<TData_Vector>> rgb;
    rgb.push_back(coloured_vector("Red", clRed, size));
    rgb.push_back(coloured_vector("Green", clGreen, size));
    rgb.push_back(coloured_vector("Blue", clBlue, size));
    for (int y = 0; y < height; ++y) {
        report(progress, image_phase_colour_to_rgb, y, height);
        for (int x = 0; x < width; ++x) {
            TColor colour = plain_rgb(picture.pixel(x, y));
            // Elements count from 1 while x and y count from 0: in a picture 4 pixels wide, pixel
            // (2, 1) goes to element 1 * 4 + 2 + 1 = 7.
            std::int32_t element = y * width + x + 1;
            rgb[0]->set_value(element, color_red(colour));
            rgb[1]->set_value(element, color_green(colour));
            rgb[2]->set_value(element, color_blue(colour));
        }
    }
    return rgb;
}

std::unique_ptr<TData_Vector> bitmap_to_vector(const TPixel_Source& picture,
                                               const TImage_Progress& progress) {
    const int width = picture.width(), height = picture.height();
    auto vector = std::make_unique<TData_Vector>(width);
    vector->set_name("Converted Image");
    for (int x = 0; x < width; ++x) {
        report(progress, image_phase_to_vector, x, width);
        int y = 0;
        // The bound is tested first, so an entirely white column ends with y = height and no pixel
        // below the picture is requested.
        while (y < height && plain_rgb(picture.pixel(x, y)) == background)
            ++y;
        // Turns the row, counted from the top, into a height above the bottom row: with 100 rows,
        // a first coloured pixel at y = 30 gives 69. A white column gives 0, the same as a pixel
        // in the bottom row.
        vector->set_value(x + 1, y < height ? height - 1 - y : 0);
    }
    return vector;
}

} // namespace

bool is_coloured_image(const TPixel_Source& picture, const TImage_Progress& progress) {
    const int width = picture.width(), height = picture.height();
    bool have_reference = false;
    TColor reference = 0;
    for (int x = 0; x < width; ++x) {
        report(progress, image_phase_scanning, x, width);
        for (int y = 0; y < height; ++y) {
            TColor colour = plain_rgb(picture.pixel(x, y));
            if (colour == background) continue;
            // A separate flag is needed because black is 0 and could not be told from an unset
            // reference.
            if (!have_reference) {
                reference = colour;
                have_reference = true;
            } else if (colour != reference) {
                return true;
            }
        }
    }
    return false;
}

std::vector<std::unique_ptr<TData_Vector>> convert_image(const TPixel_Source& picture,
                                                         const TImage_Progress& progress) {
    if (picture.width() < 1 || picture.height() < 1) throw EInvalidGraphic(no_pixels_text);
    std::vector<std::unique_ptr<TData_Vector>> result;
    if (is_coloured_image(picture, progress))
        result = colour_to_rgb(picture, progress);
    else
        result.push_back(bitmap_to_vector(picture, progress));
    if (progress) progress("", 0);
    return result;
}
