#pragma once
// The piece's settings as one value: what the global section of a project file stores, and what
// composing and playing read. The window shows them and changes them through workspace operations.
#include <cstdint>
#include <string>

struct TPiece_Settings {
    std::int16_t tempo = 256;
    bool global = false;
    // By name: port numbers change when other programs come and go.
    std::string soundcard;
    std::int16_t beats = 4;
    // Into denominator_texts: "1" .. "32".
    std::int16_t denominator_index = 2;
    std::int16_t measures = 10;
    std::string tone_scale;
    // The tonica's note name ("c" .. "b").
    std::string tonica;
};
