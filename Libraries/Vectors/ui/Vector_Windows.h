#pragma once
// What the vector list and the generator palette ask of windows that live in other folders (import
// dialogs, the transform dialog, the plotter). The program's shell implements it; a request it does
// not offer leaves its command disabled, so no enabled command does nothing.
#include <memory>
#include <vector>

class TVector;

enum class TVector_Window {
    transform,   // Edit > Transform on the selected vector
    plotter,     // Edit > Plot on the selected vectors
    insert_text, // the palette's dialogs that ask before they make a vector
    insert_function,
    generate_numbers,
};

class TVector_Windows {
public:
    virtual ~TVector_Windows() = default;
    virtual bool offers(TVector_Window window) const = 0;
    // A palette dialog: the vector it made, or nullptr when the user cancelled.
    virtual std::unique_ptr<TVector> make_vector(TVector_Window window) = 0;
    virtual void transform(TVector& vector) = 0;
    virtual void plot(const std::vector<TVector*>& vectors) = 0;
};
