#pragma once
// An exported audio file read back the way a player would, for the export tests.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

struct TDecoded_Audio {
    long long frames = 0;
    float peak = 0; // largest sample magnitude, 1 = full scale
};

inline TDecoded_Audio decode_audio(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
    if (!file) return {};
    std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
    sf_readf_float(file, samples.data(), info.frames);
    sf_close(file);
    TDecoded_Audio decoded{info.frames, 0};
    for (float s : samples) decoded.peak = std::max(decoded.peak, std::fabs(s));
    return decoded;
}
