#pragma once
// The importers of files: Insert from File (by the file's extension), and the decimals of pi and e
// from the number files in the examples folder. Each returns what the caller adds to the vector list;
// its own errors are reported as "Cannot insert: ..." and give nothing.
#include "Csv_Import.h"
#include "Data_Vector.h"
#include "Pixel_Source.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Decodes a bitmap file; the user interface supplies it (the model decodes no picture formats).
using TBitmap_Loader = std::function<std::unique_ptr<TPixel_Source>(const std::string& path)>;

// ".TXT" letters to codes, ".L" a Lindenmayer file, ".BMP" the image converter (Red, Green, Blue or
// the one Converted Image), ".CSV" and ".TSV" the first numeric column (a bad cell refuses it),
// anything else a number file named after the file, given only when it has at least two values.
// Extensions compare without case.
std::vector<std::unique_ptr<TVector>> insert_from_file(const std::string& path,
                                                       const TBitmap_Loader& load_bitmap);
// ".BMP", without regard to case: what Insert from File hands to the image converter.
bool is_bitmap_file(const std::string& path);
// "Cannot insert: " + path + " due to " + class name + ". Message is: " + text.
void report_insert_error(const std::string& path, const std::exception& error);

// A spreadsheet file's columns, named by header or number (the first numeric column when none are).
std::vector<std::unique_ptr<TVector>>
insert_csv_file(const std::string& path, const std::vector<std::string>& columns, TBad_Cells policy);

enum class TDecimals { pi, e };

// "pi" or "e": the caption of the input box, the name of the vector and of its file ("pi.prn").
const char* decimals_name(TDecimals which);

// Asks "Howmany numbers"; more than two reads that many numbers of the constant's file in
// examples_folder into a vector named after it. nullptr otherwise, or after an error.
std::unique_ptr<TData_Vector> insert_decimals(TDecimals which, const std::string& examples_folder);
// The same without asking: count numbers (nothing for two or less).
std::unique_ptr<TData_Vector> insert_decimals(TDecimals which, const std::string& examples_folder,
                                              std::int32_t count);
