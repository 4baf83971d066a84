/*
 * Keeps the settings of one aspect (its kind, value range, default, dimension, list of durations
 * and an optional vector) and stores them as a text block of "key = value" lines closed by "[End
 * Aspect]". Two free functions turn a real number into an integer, by scaling it or by clamping
 * it. The vector is shared and use-counted, so clone, set_vector and read_aspect pair each change
 * of the pointer with add_use and remove_use. The allowed range set by set_allowed is consulted
 * only by configure and therefore has to be set before it.
 */
#include "MIDI_Aspect.h"

#include "Checked.h"
#include "Number_Text.h"
#include "String_Functions.h"
#include "Vector.h"
#include "Vector_Container.h"

namespace {

// Takes a count followed by that many durations: "3 10 20 30" gives 10, 20, 30. The text is passed
// by value because split_at cuts each number off its front.
std::vector<std::uint8_t> read_limits(std::string value) {
    int count = parse_integer(split_at(value, ' '));
    // Checked before the reserve below, where a negative count would turn into a huge size.
    if (count < 1 || count > TMIDI_Aspect::max_limits)
        throw ERangeError(format_text("Limits: the number of durations must lie in 1..255, not %d", count));
    std::vector<std::uint8_t> durations;
    durations.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        int duration = parse_integer(split_at(value, ' '));
        if (duration < 0 || duration > 255)
            throw ERangeError(format_text("Limits: a duration must lie in 0..255, not %d", duration));
        durations.push_back(static_cast<std::uint8_t>(duration));
    }
    return durations;
}

} // namespace

std::int32_t rescale_value(std::int32_t lo, std::int32_t range, long double x, long double vmin,
                           long double vmax) {
    // Written as a negation so that a NaN bound is caught too, along with an empty or reversed
    // source range; this also keeps the division from a zero divisor.
    if (!(vmax - vmin > 0)) return lo;
    return checked_add<std::int32_t>(lo, round_to<std::int32_t>((x - vmin) / (vmax - vmin) * range));
}

// Compares before rounding, so a value far outside the integer range never reaches the conversion.
// In 0..127, 130.2 gives 127 and 64.4 gives 64.
std::int32_t clamp_value(std::int32_t lo, std::int32_t hi, long double x) {
    if (x < lo) return lo;
    if (x > hi) return hi;
    return round_to<std::int32_t>(x);
}

void TMIDI_Aspect::configure(int kind, std::int32_t minimum, std::int32_t maximum, std::int32_t default_value,
                             bool rescale, int dimension) {
    kind_ = checked_narrow<std::uint8_t>(kind);
    minimum_ = minimum;
    maximum_ = maximum;
    default_value_ = default_value;
    rescale_ = rescale;
    dimension_ = checked_narrow<std::uint8_t>(dimension);
    // Time aspects keep their range as given, without a check against the allowed one.
    if (kind_ == aspect_time) return;
    // An unfit range is replaced as a whole, not trimmed: with 0..127 allowed, 10..200 becomes
    // 0..127 rather than 10..127. The default value is left alone.
    if (minimum_ < allowed_low_ || maximum_ > allowed_high_ || minimum_ >= maximum_) {
        minimum_ = allowed_low_;
        maximum_ = allowed_high_;
    }
}

TAspect_Settings TMIDI_Aspect::settings() const {
    return {kind_, minimum_, maximum_, default_value_, rescale_, dimension_};
}

// The copy has its own limits but shares the vector, for which it registers a use of its own. A
// new field must be added here by hand.
std::unique_ptr<TMIDI_Aspect> TMIDI_Aspect::clone() const {
    auto copy = std::make_unique<TMIDI_Aspect>();
    copy->kind_ = kind_;
    copy->minimum_ = minimum_;
    copy->maximum_ = maximum_;
    copy->allowed_low_ = allowed_low_;
    copy->allowed_high_ = allowed_high_;
    copy->rescale_ = rescale_;
    copy->default_value_ = default_value_;
    copy->dimension_ = dimension_;
    copy->limits_ = limits_;
    copy->vector_ = vector_;
    if (vector_) vector_->add_use();
    return copy;
}

// Does not recheck the current minimum and maximum; the new bounds take effect at the next
// configure.
void TMIDI_Aspect::set_allowed(std::int32_t low, std::int32_t high) {
    allowed_low_ = low;
    allowed_high_ = high;
}

// Binding a vector also takes over its dimension. Null only unbinds and leaves the dimension as it
// was.
void TMIDI_Aspect::set_vector(TVector* vector) {
    if (vector_) vector_->remove_use();
    vector_ = vector;
    if (!vector_) return;
    vector_->add_use();
    dimension_ = checked_narrow<std::uint8_t>(vector_->get_dimension());
}

void TMIDI_Aspect::set_dimension(int d) {
    dimension_ = checked_narrow<std::uint8_t>(d);
}

// Holds the list to the count that read_limits accepts, so that a written block can be read again.
void TMIDI_Aspect::set_limits(const std::vector<std::uint8_t>& durations) {
    if (durations.size() > static_cast<size_t>(max_limits)) throw ERangeError(range_check_error_text);
    limits_ = durations;
}

void TMIDI_Aspect::write_aspect(TText_Writer& file) const {
    if (vector_) file.write_line("Vector       = " + vector_->get_name());
    file.write_line("Minimum      = " + format_d(minimum_));
    file.write_line("Maximum      = " + format_d(maximum_));
    file.write_line("Default      = " + format_d(default_value_));
    file.write_line("Dimension    = " + format_d(dimension_));
    file.write_line(rescale_ ? "Rescale      = On" : "Rescale      = Off");
    // An empty list gets no line, since read_limits rejects a count of 0.
    if (!limits_.empty()) {
        std::string line = "Limits       = " + format_d(limit_count()) + " ";
        for (std::uint8_t duration : limits_)
            line += format_d(duration) + " ";
        file.write_line(line);
    }
    file.write_line("[End Aspect]");
}

namespace {

// The dimension indexes the vector's three coordinates: any other value would read past them.
std::uint8_t read_dimension(const std::string& value) {
    const std::int32_t dimension = parse_integer(value);
    // Tested before narrowing, which would turn 256 into a valid-looking 0.
    if (dimension < 0 || dimension > 2)
        throw ERangeError(format_text("Dimension %d of an aspect is none of 0, 1 and 2", dimension));
    return static_cast<std::uint8_t>(dimension);
}

} // namespace

void TMIDI_Aspect::read_aspect(TText_Reader& file) {
    read_aspect(file, vector_container());
}

void TMIDI_Aspect::read_aspect(TText_Reader& file, const TVector_Container& vectors) {
    // The binding is committed only once the block was read, so that a failed read leaves the use
    // counts as they were.
    TVector* bound = vector_;
    // A block without a Limits line means no limits, so old ones must not survive. Other settings
    // whose key is missing keep their present values, and unknown keys are skipped.
    limits_.clear();
    while (!file.eof()) {
        std::string value = file.read_line();
        std::string key = split_at(value, '=');
        if (key == "[End Aspect]") break;
        if (key == "Vector")
            bound = vectors.find_vector_by_name(value);
        else if (key == "Minimum")
            minimum_ = parse_integer(value);
        else if (key == "Maximum")
            maximum_ = parse_integer(value);
        else if (key == "Default")
            default_value_ = parse_integer(value);
        else if (key == "Dimension")
            dimension_ = read_dimension(value);
        else if (key == "Rescale")
            rescale_ = value == "On";
        else if (key == "Limits")
            limits_ = read_limits(value);
    }
    // With the same vector as before, the counts already fit.
    if (bound == vector_) return;
    if (vector_) vector_->remove_use();
    // Unlike set_vector, this leaves dimension_ alone, so the value read from the block stands.
    vector_ = bound;
    if (vector_) vector_->add_use();
}
