#pragma once
// What the Data Editor computes, as plain functions its dialog calls: the editor text of a vector,
// OK's conversion back, Resize, and the data-file buttons. Items of the text are separated by blanks.
#include "Data_Vector.h"

#include <optional>
#include <string>

// Every value in the general format followed by one blank, all on one line.
std::string data_editor_text(TData_Vector& vector);
// The size field for a text: its number of blank-separated items.
std::string data_editor_size_field(const std::string& text);
// OK: the vector takes the items of the text as its values. A conversion error passes out after the
// resize; an empty text leaves the size as it was (with the resize's message).
void apply_data_editor_text(TData_Vector& vector, const std::string& text);
// Resize to the size field: the text padded with " 0" items or cut to its first items; nullopt when
// nothing changes (equal sizes, a refused question, a field that is not an integer).
std::optional<std::string> resize_data_editor_text(const std::string& text, const std::string& size_field);
// Open data file: the editor text of the number file at path. The number file's errors pass out.
std::string data_file_editor_text(const std::string& path);
// Save vector as data file: the items of the text written as a number file.
void save_data_editor_text(const std::string& text, const std::string& path);
// Insert Numbers: a one-element vector (value 0) runs the Data Editor; nullptr when it then holds
// fewer than two values. Errors of the editor's OK pass out.
std::unique_ptr<TData_Vector> insert_numbers();
