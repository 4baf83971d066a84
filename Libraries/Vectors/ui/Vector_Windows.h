#pragma once
// What the vector list and the generator palette ask of windows that live in other folders (import
// dialogs, the transform dialog, the plotter). The program's shell implements it; a request it does
// not offer leaves its command disabled, so no enabled command does nothing.
#include <memory>
#include <string>
#include <vector>

class TVector;

enum class TVector_Window {
    transform,   // Edit > Transform on the selected vector
    plotter,     // Edit > Plot on the selected vectors
    insert_text, // the palette's dialogs that ask before they make a vector
    insert_function,
    generate_numbers,
    paste_text,   // Paste > Text: the text dialog filled from the clipboard
    paste_bitmap, // Paste > Bitmap: the image converter on the clipboard's picture
    image_file,   // Insert from File with a picture: the image converter on the file
    csv_file,     // Insert from File with a spreadsheet: the column dialog on the file
};

class TVector_Windows {
public:
    virtual ~TVector_Windows() = default;
    virtual bool offers(TVector_Window window) const = 0;
    // A palette dialog: the vector it made, or nullptr when the user cancelled.
    virtual std::unique_ptr<TVector> make_vector(TVector_Window window) = 0;
    // A dialog that may give several vectors or works on a file (path; empty for the clipboard): the
    // vectors in the converter's order, empty when cancelled or refused (its message shown).
    virtual std::vector<std::unique_ptr<TVector>> make_vectors(TVector_Window window,
                                                               const std::string& /*path*/) {
        std::vector<std::unique_ptr<TVector>> made;
        if (auto vector = make_vector(window)) made.push_back(std::move(vector));
        return made;
    }
    virtual void transform(TVector& vector) = 0;
    virtual void plot(const std::vector<TVector*>& vectors) = 0;
};
