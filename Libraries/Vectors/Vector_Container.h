#pragma once
// The workspace's vectors in the order they were added; names are unique without regard to case.
// add_vector is the only way a vector becomes visible to the rest of the program.
#include "Vector.h"

#include <memory>
#include <string>
#include <vector>

class TVector_Container {
public:
    TVector_Container() = default;
    ~TVector_Container() { cleanup(); }
    TVector_Container(const TVector_Container&) = delete;
    TVector_Container& operator=(const TVector_Container&) = delete;

    std::string unique_name(const std::string& wanted) const;
    // Names the vector uniquely, updates it and appends it; on any error shows "Error when trying to
    // create vector ..." and destroys it. Returns the added vector or nullptr.
    TVector* add_vector(std::unique_ptr<TVector> vector);
    TVector* find_vector_by_name(const std::string& name) const;
    TVector* find_vector_by_index(int index) const;
    // Takes the vector out and hands it to the caller; nullptr (with its message) when missing or in use.
    std::unique_ptr<TVector> remove_vector(const std::string& name);
    // Trims the new name; refuses (with its message) an empty one and one holding "=".
    TVector* rename_vector(const std::string& old_name, const std::string& new_name);
    void cleanup();
    int count() const { return static_cast<int>(vectors_.size()); }

private:
    std::vector<std::unique_ptr<TVector>> vectors_;
};

// Shows "Error when trying to create vector ...: ... Vector has not been added." for a vector that could
// not be made ready (every path that creates a vector reports it the same way).
void report_vector_not_added(const TVector& vector, const std::exception& error);

// The one instance of the program.
TVector_Container& vector_container();
