#pragma once
// Small text helpers shared by every section reader and several dialogs. A "blank" is any character
// with a code from 0 to 32.
#include <string>

// Set by int_in_range: true when the last text it checked was refused and the minimum was assumed.
extern bool range_error;

std::string trim_blanks(const std::string& s);
std::string remove_blanks(const std::string& s);
// Splits line at the first separator: returns the trimmed text before it and leaves the trimmed text
// after it in line. Without a separator the whole trimmed line is returned and line becomes empty.
std::string split_at(std::string& line, char separator);
// Takes the next token off s: a run of letters and digits when s starts with a letter and is longer
// than one character, otherwise the first character alone. s keeps the trimmed rest.
std::string next_token(std::string& s);
// How many times split_at can take an item off s before it is empty.
int count_items(std::string s, char separator);
// The decimal integer in text, or low (with a message and range_error set) when text is not an
// integer or lies outside low..high. what names the value in the message.
int int_in_range(const std::string& text, int low, int high, const std::string& what);
std::string join_path(const std::string& directory, const std::string& file);
std::string strip_extension(const std::string& file);
