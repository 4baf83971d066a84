/*
 * Gives the class name and text of a caught exception; a std::bad_alloc is named EOutOfMemory.
 */
#include "Exceptions.h"

std::string error_class_name(const std::exception& error) {
    if (auto* own = dynamic_cast<const Exception*>(&error)) return own->class_name();
    if (dynamic_cast<const std::bad_alloc*>(&error)) return "EOutOfMemory";
    return "Exception";
}

std::string error_text(const std::exception& error) { return error.what(); }
