#pragma once
// The workspace-wide vector settings: whether the file being read has the common vector lines, and
// whether get_min/get_max answer the bounds over all vectors.
#include <array>
#include <cstdint>

struct TVector_Info {
    bool extended_format = true;
    bool global_range = false;
    std::array<long double, 3> global_min{};
    std::array<long double, 3> global_max{};
    std::uint16_t icon_size = 32;
};

// The one instance of the program.
TVector_Info& vector_info();
