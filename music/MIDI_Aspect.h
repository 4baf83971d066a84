#pragma once
// One musical property of a channel (notes, duration, speed or onset time) bound to at most one
// vector, with the output range the vector's values are mapped onto and the value used without a
// vector. The duration aspect may also hold a list of selectable durations.
#include "Text_File.h"

#include <cstdint>
#include <memory>
#include <vector>

class TVector;
class TVector_Container;

enum TAspect_Kind : std::uint8_t { aspect_notes = 0, aspect_duration = 1, aspect_speed = 2, aspect_time = 3 };

struct TAspect_Settings {
    std::uint8_t kind = aspect_notes;
    std::int32_t minimum = 0;
    std::int32_t maximum = 127;
    std::int32_t default_value = 64;
    bool rescale = false;
    std::uint8_t dimension = 1;
};

// Stretches vmin..vmax onto lo..lo+range, halves rounded to even; a constant vector gives lo.
std::int32_t rescale_value(std::int32_t lo, std::int32_t range, long double x, long double vmin,
                           long double vmax);
// x limited to lo..hi, rounded halves to even.
std::int32_t clamp_value(std::int32_t lo, std::int32_t hi, long double x);

class TMIDI_Aspect {
  public:
    static constexpr int max_limits = 255;

    TMIDI_Aspect() = default;
    // Leaves the bound vector's use count alone: at shut-down the vector may already be gone. Owners
    // release the binding with set_vector(nullptr) when they discard a bound aspect.
    ~TMIDI_Aspect() = default;
    TMIDI_Aspect(const TMIDI_Aspect&) = delete;
    TMIDI_Aspect& operator=(const TMIDI_Aspect&) = delete;

    // Stores all six; a range outside the allowed one, or an empty one, becomes the allowed range.
    // The time aspect keeps whatever it is given, since -1 there means "not set".
    void configure(int kind, std::int32_t minimum, std::int32_t maximum, std::int32_t default_value,
                   bool rescale, int dimension);
    TAspect_Settings settings() const;
    // An independent aspect with the same values and binding (counted as a use of its own), for an
    // editor that works on a copy and hands it back through TMIDI_Channel::set_aspect.
    std::unique_ptr<TMIDI_Aspect> clone() const;

    void set_allowed(std::int32_t low, std::int32_t high);
    std::int32_t allowed_low() const { return allowed_low_; }
    std::int32_t allowed_high() const { return allowed_high_; }

    // Moves the binding (and the use count) to vector, which may be nullptr; the aspect then reads the
    // dimension the vector currently has selected.
    void set_vector(TVector* vector);
    TVector* vector() const { return vector_; }

    std::uint8_t aspect_kind() const { return kind_; }
    std::int32_t minimum() const { return minimum_; }
    std::int32_t maximum() const { return maximum_; }
    std::int32_t default_value() const { return default_value_; }
    bool rescale() const { return rescale_; }
    std::uint8_t dimension() const { return dimension_; }

    // For the aspect editor, which checks the values itself.
    void set_minimum(std::int32_t value) { minimum_ = value; }
    void set_maximum(std::int32_t value) { maximum_ = value; }
    void set_default_value(std::int32_t value) { default_value_ = value; }
    void set_rescale(bool on) { rescale_ = on; }
    void set_dimension(int d);

    // Selectable durations in time units, ascending as the editor stores them. ERangeError past 255.
    const std::vector<std::uint8_t>& limits() const { return limits_; }
    int limit_count() const { return static_cast<int>(limits_.size()); }
    void set_limits(const std::vector<std::uint8_t>& durations);

    // The project-file block, up to and including "[End Aspect]". Reading takes the values as stored,
    // without range checks, and finds the vector by name in vectors.
    void write_aspect(TText_Writer& file) const;
    void read_aspect(TText_Reader& file, const TVector_Container& vectors);
    void read_aspect(TText_Reader& file);

  private:
    std::uint8_t kind_ = aspect_notes;
    TVector* vector_ = nullptr;
    std::int32_t minimum_ = 0;
    std::int32_t maximum_ = 127;
    std::int32_t allowed_low_ = 0;
    std::int32_t allowed_high_ = 127;
    bool rescale_ = false;
    std::int32_t default_value_ = 64;
    std::uint8_t dimension_ = 1;
    std::vector<std::uint8_t> limits_;
};
