/*
 * Everything is defined inside a class or as an inline function, so several test files can include
 * this header without clashing at link time. The scratch folder owns its directory from
 * constructor to destructor, the series vector answers reads from the dimension currently
 * selected, and the input-recording interface notes a call before its base class answers it.
 */
#pragma once
// What the data tests share: a scratch folder for files, a vector of given series in up to three
// dimensions that logs the order in which its elements are read, and a user interface that also
// records the caption and default of every input box.
#include "User_Interface.h"
#include "Vector.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

class TScratch_Folder {
  public:
    TScratch_Folder() {
        // The process id keeps parallel test runs apart, and the serial number keeps folders
        // within one process apart.
        static int serial = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("velutone-data-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(path_);
    }
    ~TScratch_Folder() {
        // The overload with an error code does not throw on a failed deletion; an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::string write(const std::string& name, const std::string& bytes) const {
        // The temporary stream is closed at the end of this statement, so the bytes are written
        // out before the path is returned. Binary mode keeps line ends as given.
        std::ofstream(file(name), std::ios::binary) << bytes;
        return file(name);
    }

  private:
    std::filesystem::path path_;
};

inline std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TSeries_Vector : public TVector {
  public:
    // series[d] holds dimension d; an empty series means the dimension does not exist.
    explicit TSeries_Vector(std::vector<std::vector<long double>> series,
                            const std::string& vector_name = "series")
        : TVector(static_cast<std::int32_t>(longest(series))), series_(std::move(series)) {
        // Missing dimensions become empty series, so indexes 0 to 2 are valid below.
        series_.resize(3);
        for (int d = 0; d < 3; ++d)
            dimensions[d] = !series_[d].empty();
        name = vector_name;
        type_word = "Series";
        current_dimension = dimensions[dimension_y] ? dimension_y : dimension_x;
    }
    std::unique_ptr<TVector> create_copy() const override {
        // The copy starts with an empty read log and the default dimension, not the one selected
        // here.
        return std::make_unique<TSeries_Vector>(series_, name);
    }
    void set_defaults() override {}
    long double get_value(std::int32_t index) override {
        reads.push_back(index);
        // Indexes count from 1. Index 0 or one past the end makes at() throw, after the read has
        // been logged.
        return series_[current_dimension].at(index - 1);
    }
    void compute_range(int d) override { standard_range_scan(d); }
    void update() override { compute_range(current_dimension); }
    void draw(TCanvas&, TColor, int, int, int, int) override {}

    std::vector<std::int32_t> reads;

  private:
    // Called while the base class is initialised, which comes before series_ takes the data by
    // move, so the lengths are still there to read.
    static size_t longest(const std::vector<std::vector<long double>>& series) {
        size_t n = 0;
        for (const auto& s : series)
            n = std::max(n, s.size());
        return n;
    }
    std::vector<std::vector<long double>> series_;
};

struct TInput_Box_Call {
    std::string caption, prompt, default_text;
    bool operator==(const TInput_Box_Call&) const = default;
};

class TInput_Recording_User_Interface : public TRecording_User_Interface {
  public:
    std::vector<TInput_Box_Call> input_calls;
    std::optional<std::string> input_box(const std::string& caption, const std::string& prompt,
                                         const std::string& default_text) override {
        input_calls.push_back({caption, prompt, default_text});
        return TRecording_User_Interface::input_box(caption, prompt, default_text);
    }
};

// Element i of the vector, 1..size.
inline std::vector<float> elements(TVector& vector) {
    std::vector<float> values;
    // Reads follow the selected dimension, and a series vector logs them too.
    for (std::int32_t i = 1; i <= vector.get_size(); ++i)
        values.push_back(static_cast<float>(vector.get_value(i)));
    return values;
}
