#pragma once
// The image converter: a picture with more than one colour beside white becomes three vectors of its
// red, green and blue components, row by row; a picture of white and one colour becomes the curve of
// its topmost coloured pixel in every column.
#include "Data_Vector.h"
#include "Pixel_Source.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

extern const char* const image_phase_scanning;      // "Scanning"
extern const char* const image_phase_colour_to_rgb; // "Color to RGB"
extern const char* const image_phase_to_vector;     // "Bitmap to vector"

// Reports the phase and the progress (0..100) to the converter's window; the last call resets it to 0.
using TImage_Progress = std::function<void(const std::string& phase, int percent)>;

// True when the picture holds two different colours other than pure white. Scans column by column
// and stops at the first second colour.
bool is_coloured_image(const TPixel_Source& picture, const TImage_Progress& progress = {});

// "Red", "Green", "Blue" (in that order, with their colours) or the single "Converted Image".
// A picture without pixels raises EInvalidGraphic.
std::vector<std::unique_ptr<TData_Vector>> convert_image(const TPixel_Source& picture,
                                                         const TImage_Progress& progress = {});
