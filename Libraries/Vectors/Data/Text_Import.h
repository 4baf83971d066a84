#pragma once
// Text becomes numbers: each letter A to Z (lower case folded to upper case) gives its character code,
// 65 to 90, in order; every other character is skipped.
#include "Data_Vector.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

std::vector<int> letter_codes(std::string_view text);

// The text dialog's vector "Text". A text without letters leaves the size unknown (with the refused
// resize's message); more letters than a vector holds raise ERangeError, as for any number file.
std::unique_ptr<TData_Vector> text_vector(std::string_view text);

// A text file, named after the file: read line by line, no further line once 30000 letters have been
// collected. EInOutError when the file cannot be read.
std::unique_ptr<TData_Vector> text_file_vector(const std::string& path);

// The text dialog's Open: every line of the file appended to the text, without line breaks between
// them. EInOutError when the file cannot be read.
std::string text_with_file_appended(const std::string& text, const std::string& path);

// The file name without its folder and its extension.
std::string file_title(const std::string& path);
