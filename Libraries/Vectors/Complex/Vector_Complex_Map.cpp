#include "Vector_Complex_Map.h"

#include "Checked.h"
#include "Colors.h"
#include "Float_Faults.h"
#include "Number_Text.h"
#include "Random.h"
#include "String_Functions.h"
#include "User_Interface.h"
#include "Vector_Editors.h"
#include "Vector_Info.h"
#include "Work_Pool.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

const std::array<const char*, 12> map_parameter_names = {
    "x (min)",    "x (max)", "x (size)",       "y (min)", "y (max)", "y (size)",
    "Iterations", "Method",  "Initialization", "a",       "b",       "c",
};

namespace {

const char* const size_message = size_must_be_bigger_text;
const char* const get_xy_message = "TMandelbrot_Vector.get_xy: index out of bounds";
const char* const get_value_message = "TMandelbrot_Vector.get_value: index out of bounds";
const char* const compute_range_message = "May not be called";
const char* const unknown_parameter_message = "Vector_Complex_Map: Parameter not found: ";

// A method or initialization entry is honoured only when it rounds to 0, 1 or 2.
int choice_of(long double entry) {
    const long double rounded = std::nearbyint(entry);
    if (rounded == 1) return 1;
    if (rounded == 2) return 2;
    return 0;
}

// Messages of the points a worker evaluates, with the row of the point that showed them.
struct THeld_Message {
    std::int32_t row;
    std::string text;
};

struct TMessage_Hold {
    std::vector<THeld_Message>* messages = nullptr;
    std::int32_t row = 0;
};

thread_local TMessage_Hold message_hold;

class TScoped_Hold {
public:
    explicit TScoped_Hold(std::vector<THeld_Message>& messages) { message_hold.messages = &messages; }
    ~TScoped_Hold() { message_hold = {}; }
    TScoped_Hold(const TScoped_Hold&) = delete;
    TScoped_Hold& operator=(const TScoped_Hold&) = delete;
};

void show_held(const std::vector<THeld_Message>& messages, size_t& shown, std::int32_t up_to_row) {
    while (shown < messages.size() && messages[shown].row <= up_to_row)
        show_message(messages[shown++].text);
}

// Evaluation results of one column of the range scan.
struct TColumn_Range {
    bool any = false;
    long double min = 0, max = 0;
    std::exception_ptr error;
    std::vector<THeld_Message> messages;
};

} // namespace

// --- parameters and grid ---

void TVector_Complex_Map::set_defaults() {
    parameter_values.fill(0);
    estimator = method_level_set;
    initialization = initialization_julia;
    visible_parameters = 0;
    name = "Complex Map";
    dimensions = {false, false, true};
    set_dimension(dimension_z);
}

void TVector_Complex_Map::apply_kind_defaults(const TKind_Defaults& defaults) {
    type_word = defaults.type_word;
    name = type_word;
    parameter_values[parameter_x_min] = defaults.x_min;
    parameter_values[parameter_x_max] = defaults.x_max;
    parameter_values[parameter_y_min] = defaults.y_min;
    parameter_values[parameter_y_max] = defaults.y_max;
    parameter_values[parameter_iterations] = 255;
    parameter_values[parameter_a] = defaults.a;
    parameter_values[parameter_b] = defaults.b;
    estimator = method_level_set;
    initialization = defaults.initialization;
    visible_parameters = defaults.visible_parameters;
    parameter_values[parameter_method] = estimator;
    parameter_values[parameter_initialization] = initialization;
    resize(2500);
}

void TVector_Complex_Map::copy_map_state_to(TVector_Complex_Map& copy) const {
    copy.parameter_values = parameter_values;
    copy.estimator = estimator;
    copy.initialization = initialization;
    copy.visible_parameters = visible_parameters;
    copy.x_step = x_step;
    copy.y_step = y_step;
    copy.evaluation_threads = evaluation_threads;
}

void TVector_Complex_Map::bring_methods_into_step() {
    estimator = choice_of(parameter_values[parameter_method]);
    initialization = choice_of(parameter_values[parameter_initialization]);
}

std::int32_t TVector_Complex_Map::columns() const {
    return round_to<std::int32_t>(parameter_values[parameter_x_size]);
}

std::int32_t TVector_Complex_Map::rows() const {
    return round_to<std::int32_t>(parameter_values[parameter_y_size]);
}

void TVector_Complex_Map::recompute_steps(std::int32_t columns, std::int32_t rows) {
    x_step = checked_divide(parameter_values[parameter_x_max] - parameter_values[parameter_x_min], columns);
    y_step = checked_divide(parameter_values[parameter_y_max] - parameter_values[parameter_y_min], rows);
}

void TVector_Complex_Map::set_grid(std::int32_t columns, std::int32_t rows) {
    parameter_values[parameter_x_size] = columns;
    parameter_values[parameter_y_size] = rows;
    recompute_steps(columns, rows);
    set_size(checked_mul(columns, rows));
}

void TVector_Complex_Map::resize(std::int32_t count) {
    if (count <= 0) {
        show_message(size_message);
        count = 2500;
    }
    const std::int32_t edge = round_to<std::int32_t>(std::sqrt(static_cast<long double>(count)));
    set_grid(edge, edge);
}

bool TVector_Complex_Map::set_parameter(const std::string& key, long double value) {
    const auto* found = std::find_if(map_parameter_names.begin(), map_parameter_names.end(),
                                     [&](const char* candidate) { return key == candidate; });
    if (found == map_parameter_names.end()) {
        show_message(unknown_parameter_message + key);
        return true;
    }
    parameter_values[static_cast<size_t>(found - map_parameter_names.begin())] = value;
    bring_methods_into_step();
    return true;
}

void TVector_Complex_Map::apply_parameters(const TParameter_Block& block) {
    parameter_values = block;
    set_grid(columns(), rows());
    bring_methods_into_step();
    update();
}

TComplex TVector_Complex_Map::random_constant(long double p, long double q) const {
    const long double low = std::min(p, q);
    const long double spread = std::fabs(p - q);
    const long double re = low + spread * random_uniform();
    const long double im = low + spread * random_uniform();
    return {re, im};
}

void TVector_Complex_Map::clamp_iterations(TParameter_Block& block) {
    long double& iterations = block[parameter_iterations];
    if (!(iterations >= 0))
        iterations = 0;
    else if (iterations > 255)
        iterations = 255;
}

// --- evaluation ---

std::uint8_t TVector_Complex_Map::iteration_limit() const {
    const long double limit = float_faults::round_even(parameter_values[parameter_iterations]);
    if (!(limit >= 0 && limit <= 255)) throw ERangeError(range_check_error_text);
    return static_cast<std::uint8_t>(limit);
}

TComplex TVector_Complex_Map::initial_constant(long double x, long double y) const {
    switch (initialization) {
    case initialization_mandelbrot:
        return {x, y};
    case initialization_random:
        return random_constant(a(), b());
    default:
        return {a(), b()};
    }
}

void TVector_Complex_Map::raise_faults() {
    float_faults::raise();
}

void TVector_Complex_Map::report(const std::string& text) {
    if (message_hold.messages)
        message_hold.messages->push_back({message_hold.row, text});
    else
        show_message(text);
}

namespace {

// One evaluation with the floating-point faults of this thread checked around it.
template <class F> long double fault_checked(F&& compute) {
    float_faults::begin();
    // The volatile store keeps the computation before the flag check.
    const volatile long double value = compute();
    float_faults::raise();
    return value;
}

} // namespace

long double TVector_Complex_Map::level_set(long double x, long double y) const {
    return fault_checked([&] { return compute_level_set(x, y); });
}

long double TVector_Complex_Map::continuous_potential(long double x, long double y) const {
    return fault_checked([&] { return compute_continuous_potential(x, y); });
}

long double TVector_Complex_Map::distance_estimator(long double x, long double y) const {
    return fault_checked([&] { return compute_distance_estimator(x, y); });
}

long double TVector_Complex_Map::evaluate(long double x, long double y) const {
    switch (estimator) {
    case method_level_set:
        return level_set(x, y);
    case method_continuous_potential:
        return continuous_potential(x, y);
    case method_distance_estimator:
        return distance_estimator(x, y);
    default:
        return 0;
    }
}

long double TVector_Complex_Map::evaluate_point(std::int32_t i, std::int32_t j) const {
    return evaluate(point_x(i), point_y(j));
}

// A column that raises nothing is worth no check per point. Evaluating again must not change what the
// first pass did: no messages, no random numbers.
bool TVector_Complex_Map::evaluates_whole_columns() const {
    return !reports_from_points() && !draws_random_numbers();
}

// The flags are sticky, so one look after the column tells whether any point raised one; the points
// of such a column are then evaluated again one by one, each with its own fault.
bool TVector_Complex_Map::evaluate_column(std::int32_t i, std::int32_t count, TMap_Column& column) const {
    if (!evaluates_whole_columns() || count < 0) return false;
    float_faults::begin();
    try {
        compute_column(i, count, column);
    } catch (...) {
        return false;
    }
    return (float_faults::raised() &
            (float_faults::invalid | float_faults::zero_divide | float_faults::overflow)) == 0;
}

long double TVector_Complex_Map::get_xy(std::int32_t i, std::int32_t j) {
    if (i < 0 || i > columns() || j < 0 || j > rows()) {
        show_message(get_xy_message);
        return 0;
    }
    return evaluate_point(i, j);
}

long double TVector_Complex_Map::get_value(std::int32_t k) {
    if (k < 1 || k > size) {
        show_message(get_value_message);
        return 0;
    }
    const std::int32_t w = columns();
    if (w == 0) throw EDivByZero(division_by_zero_text);
    return get_xy(k % w, k / w);
}

void TVector_Complex_Map::compute_range(int) {
    show_message(compute_range_message);
}

bool TVector_Complex_Map::evaluates_in_parallel() const {
    return evaluation_threads != 1 && !draws_random_numbers() && TWork_Pool::shared().size() > 1;
}

unsigned TVector_Complex_Map::worker_count() const {
    const unsigned cores = TWork_Pool::shared().size();
    return evaluation_threads == 0 ? cores : std::min(evaluation_threads, cores);
}

// --- range scan ---

void TVector_Complex_Map::update() {
    min[dimension_x] = parameter_values[parameter_x_min];
    max[dimension_x] = parameter_values[parameter_x_max];
    min[dimension_y] = parameter_values[parameter_y_min];
    max[dimension_y] = parameter_values[parameter_y_max];
    const long double first = get_xy(0, 0);
    min[dimension_z] = first;
    max[dimension_z] = first;
    const std::int32_t w = columns();
    const std::int32_t h = rows();

    if (!evaluates_in_parallel()) {
        TMap_Column column;
        for (std::int32_t i = 0; i < w; ++i) {
            const bool whole = evaluate_column(i, h, column);
            for (std::int32_t j = 0; j < h; ++j) {
                const long double v = whole ? column.at(static_cast<size_t>(j)) : evaluate_point(i, j);
                if (v < min[dimension_z])
                    min[dimension_z] = v;
                else if (v > max[dimension_z])
                    max[dimension_z] = v;
            }
        }
        return;
    }

    // Each column keeps its own bounds (the first of equal values wins, as in one pass) and stops at
    // its first failure; columns after a failed one are not needed.
    std::vector<TColumn_Range> ranges(static_cast<size_t>(std::max(w, 0)));
    std::atomic<std::int32_t> first_failed{std::numeric_limits<std::int32_t>::max()};
    auto scan_column = [&](int i) {
        if (i > first_failed.load(std::memory_order_relaxed)) return;
        TColumn_Range& range = ranges[static_cast<size_t>(i)];
        TScoped_Hold hold(range.messages);
        thread_local TMap_Column column;
        const bool whole = evaluate_column(i, h, column);
        for (std::int32_t j = 0; j < h; ++j) {
            message_hold.row = j;
            long double v;
            try {
                v = whole ? column.at(static_cast<size_t>(j)) : evaluate_point(i, j);
            } catch (...) {
                range.error = std::current_exception();
                std::int32_t known = first_failed.load();
                while (i < known && !first_failed.compare_exchange_weak(known, i)) {
                }
                return;
            }
            if (!range.any) {
                range.any = true;
                range.min = range.max = v;
            } else if (v < range.min) {
                range.min = v;
            } else if (v > range.max) {
                range.max = v;
            }
        }
    };
    {
        TParallel_Loop loop(TWork_Pool::shared(), w, worker_count() - 1, scan_column);
        loop.help_and_finish();
    }
    for (const TColumn_Range& range : ranges) {
        if (range.any) {
            if (range.min < min[dimension_z]) min[dimension_z] = range.min;
            if (range.max > max[dimension_z]) max[dimension_z] = range.max;
        }
        for (const THeld_Message& message : range.messages)
            show_message(message.text);
        if (range.error) std::rethrow_exception(range.error);
    }
}

// --- zoom ---

TMap_Area TVector_Complex_Map::zoom_area(long double fx1, long double fy1, long double fx2, long double fy2) {
    const long double x_min = parameter_values[parameter_x_min];
    const long double y_min = parameter_values[parameter_y_min];
    const long double w = parameter_values[parameter_x_max] - x_min;
    const long double h = parameter_values[parameter_y_max] - y_min;
    parameter_values[parameter_x_min] = x_min + fx1 * w;
    parameter_values[parameter_y_min] = y_min + fy1 * h;
    parameter_values[parameter_x_max] = x_min + fx2 * w;
    parameter_values[parameter_y_max] = y_min + fy2 * h;
    recompute_steps(columns(), rows());
    const TMap_Area area{parameter_values[parameter_x_min], parameter_values[parameter_y_min],
                         parameter_values[parameter_x_max], parameter_values[parameter_y_max]};
    update();
    return area;
}

std::array<long double, 4> TVector_Complex_Map::zoom(long double left, long double top, long double right,
                                                     long double bottom) {
    const TMap_Area area = zoom_area(left, top, right, bottom);
    return {area.x_min, area.y_min, area.x_max, area.y_max};
}

// --- drawing ---

namespace {

// Gives the grid its own sizes back however drawing ends.
class TGrid_Restore {
public:
    TGrid_Restore(TParameter_Block& block, std::function<void()> recompute)
        : block_(block), columns_(block[parameter_x_size]), rows_(block[parameter_y_size]),
          recompute_(std::move(recompute)) {}
    ~TGrid_Restore() {
        block_[parameter_x_size] = columns_;
        block_[parameter_y_size] = rows_;
        try {
            recompute_();
        } catch (...) {
        }
    }
    TGrid_Restore(const TGrid_Restore&) = delete;
    TGrid_Restore& operator=(const TGrid_Restore&) = delete;

private:
    TParameter_Block& block_;
    long double columns_, rows_;
    std::function<void()> recompute_;
};

// The colour of a value. Neighbouring points often share their value, so the last one is kept; and a
// level set only ever gives the whole numbers up to 255, whose colours are kept once computed.
class TPixel_Colours {
public:
    TPixel_Colours(long double low, long double high, std::int32_t colours)
        : low_(low), high_(high), colours_(colours) {}
    TColor of(long double value) {
        // Through double: a long double to int conversion reloads the x87 control word on every call.
        if (value >= 0 && value < small_count) {
            const int whole = static_cast<int>(static_cast<double>(value));
            if (whole == value) return whole_colour(whole);
        }
        if (known_ && value == last_value_) return last_colour_;
        known_ = false;
        last_colour_ = colour_of(value);
        last_value_ = value;
        known_ = true;
        return last_colour_;
    }
    // The colours of a column that did not fail.
    void of_column(const TMap_Column& column, TColor* colours) {
        if (column.counted) {
            for (size_t j = 0; j < column.counts.size(); ++j)
                colours[j] = whole_colour(column.counts[j]);
            return;
        }
        for (size_t j = 0; j < column.values.size(); ++j)
            colours[j] = of_or_black(column.values[j]);
    }

private:
    TColor of_or_black(long double value) {
        try {
            return of(value);
        } catch (const std::exception&) {
            return clBlack;
        }
    }

private:
    static constexpr int small_count = 256;
    TColor colour_of(long double value) const {
        return color_palette().palette_color(TVector::map_to_pixels(0, colours_, value, low_, high_));
    }
    // A value whose colour cannot be computed is drawn black, so black is what its entry keeps.
    TColor whole_colour(int whole) {
        const auto k = static_cast<size_t>(whole);
        if (!small_known_[k]) {
            try {
                small_colours_[k] = colour_of(whole);
            } catch (const std::exception&) {
                small_colours_[k] = clBlack;
            }
            small_known_[k] = true;
        }
        return small_colours_[k];
    }
    long double low_, high_;
    std::int32_t colours_;
    bool known_ = false;
    long double last_value_ = 0;
    TColor last_colour_ = clBlack;
    std::array<TColor, small_count> small_colours_{};
    std::array<bool, small_count> small_known_{};
};

} // namespace

void TVector_Complex_Map::draw(TCanvas& canvas, TColor, int left, int top, int right, int bottom) {
    previewing = true;
    if (size <= 1) return;
    const std::int32_t width = checked_narrow<std::int16_t>(right - left);
    const std::int32_t height = checked_narrow<std::int16_t>(bottom - top);
    TGrid_Restore restore(parameter_values, [this] { recompute_steps(columns(), rows()); });
    parameter_values[parameter_x_size] = width;
    parameter_values[parameter_y_size] = height;
    recompute_steps(width, height);
    set_dimension(dimension_z);
    const long double low = get_min();
    const long double high = get_max();

    if (evaluates_in_parallel()) {
        draw_in_parallel(canvas, width, height, low, high);
        return;
    }
    TPixel_Colours colours(low, high, color_palette().color_count());
    const size_t column_height = static_cast<size_t>(std::max(height, 0));
    TMap_Column values;
    std::vector<TColor> column(column_height);
    for (std::int32_t i = 0; i < width && previewing; ++i) {
        if (evaluate_column(i, height, values)) {
            colours.of_column(values, column.data());
            canvas.set_pixel_column(i, 0, column.data(), height);
        } else {
            for (std::int32_t j = 0; j < height && previewing; ++j) {
                TColor colour = clBlack;
                try {
                    colour = colours.of(evaluate_point(i, j));
                } catch (const std::exception&) {
                    colour = clBlack;
                }
                canvas.set_pixel(i, j, colour);
            }
        }
        canvas.column_finished(i);
        if (width > 32) process_events();
    }
}

// Workers colour whole columns of a frozen copy (the user interface may change this map while it
// breathes between columns); the calling thread takes them in order, shows their messages at their
// pixels and lets the user interface breathe, exactly where a single pass would. A column without
// messages goes to a canvas that takes concurrent columns straight from its worker, so the calling
// thread does not copy every pixel of the picture itself. Columns are handed
// out at most `window` ahead of the painting. The calling thread colours columns itself whenever the
// next one is not ready, so a draw that starts while the workers are held by another one (a repaint
// during a preview) still finishes.
void TVector_Complex_Map::draw_in_parallel(TCanvas& canvas, std::int32_t width, std::int32_t height,
                                           long double low, long double high) {
    const std::unique_ptr<TVector> frozen_copy = create_copy();
    const auto& frozen = static_cast<const TVector_Complex_Map&>(*frozen_copy);
    const std::int32_t colours = color_palette().color_count();
    const unsigned workers = worker_count() - 1;
    const std::int32_t window = static_cast<std::int32_t>(std::max(64u, 16 * (workers + 1)));
    const size_t column_height = static_cast<size_t>(std::max(height, 0));
    const bool direct = canvas.takes_concurrent_columns();
    // Workers that write to the canvas take runs of columns: 16 neighbouring pixels of a row share a
    // cache line, which would otherwise pass from core to core for every row of every column.
    const std::int32_t worker_run = direct ? 16 : 1;

    struct TSlot {
        // The column whose colours the slot holds, -1 once painted; written with the mutex held.
        std::atomic<std::int32_t> column{-1};
        // The worker already put the column on the canvas.
        bool on_canvas = false;
        std::vector<TColor> colours;
        std::vector<THeld_Message> messages;
    };
    std::vector<TSlot> slots(static_cast<size_t>(window));
    for (TSlot& slot : slots)
        slot.colours.resize(column_height);
    // Guarded by mutex. Each side is woken only when the other has something for it: the painter
    // when the column it waits for is done, workers when painting makes room in the window.
    std::mutex mutex;
    std::condition_variable column_done, room;
    std::int32_t painted = 0;
    std::int32_t next = 0;
    std::int32_t painter_waits_for = -1;
    int workers_waiting = 0;
    bool stopped = false;

    auto claimable = [&] { return !stopped && next < width && next < painted + window; };
    // Called and returning with the mutex held by `lock`; colours up to `most` columns from the next.
    auto colour_claimed = [&](std::unique_lock<std::mutex>& lock, std::int32_t most) {
        const std::int32_t first = next;
        const std::int32_t last = std::min({width, painted + window, first + most});
        next = last;
        lock.unlock();
        for (std::int32_t i = first; i < last; ++i) {
            TSlot& slot = slots[static_cast<size_t>(i % window)];
            slot.messages.clear();
            {
                TScoped_Hold hold(slot.messages);
                TPixel_Colours pixel_colours(low, high, colours);
                thread_local TMap_Column values;
                if (frozen.evaluate_column(i, height, values)) {
                    pixel_colours.of_column(values, slot.colours.data());
                } else {
                    for (std::int32_t j = 0; j < height; ++j) {
                        message_hold.row = j;
                        TColor colour = clBlack;
                        try {
                            colour = pixel_colours.of(frozen.evaluate_point(i, j));
                        } catch (...) {
                            colour = clBlack;
                        }
                        slot.colours[static_cast<size_t>(j)] = colour;
                    }
                }
            }
            slot.on_canvas = direct && slot.messages.empty();
            if (slot.on_canvas) canvas.set_pixel_column(i, 0, slot.colours.data(), height);
        }
        lock.lock();
        for (std::int32_t i = first; i < last; ++i)
            slots[static_cast<size_t>(i % window)].column.store(i, std::memory_order_release);
        if (painter_waits_for >= first && painter_waits_for < last) column_done.notify_one();
    };
    auto worker = [&](int) {
        std::unique_lock lock(mutex);
        for (;;) {
            if (stopped || next >= width) return;
            if (claimable()) {
                colour_claimed(lock, worker_run);
                continue;
            }
            ++workers_waiting;
            room.wait(lock);
            --workers_waiting;
        }
    };

    TParallel_Loop loop(TWork_Pool::shared(), static_cast<int>(workers), workers, worker);
    // Declared after the loop so that it runs first: waiting workers must be released before the
    // loop's destructor waits for them.
    struct TRelease {
        std::mutex& mutex;
        std::condition_variable& room;
        bool& stopped;
        ~TRelease() {
            {
                std::lock_guard lock(mutex);
                stopped = true;
            }
            room.notify_all();
        }
    } release{mutex, room, stopped};

    for (std::int32_t i = 0; i < width && previewing; ++i) {
        TSlot& slot = slots[static_cast<size_t>(i % window)];
        {
            std::unique_lock lock(mutex);
            while (slot.column.load(std::memory_order_relaxed) != i) {
                if (claimable()) {
                    colour_claimed(lock, 1);
                    continue;
                }
                painter_waits_for = i;
                column_done.wait(lock);
                painter_waits_for = -1;
            }
        }
        if (slot.messages.empty()) {
            // Nothing in this column can interrupt the painting, so it goes to the canvas at once.
            if (!slot.on_canvas) canvas.set_pixel_column(i, 0, slot.colours.data(), height);
        } else {
            size_t shown = 0;
            for (std::int32_t j = 0; j < height && previewing; ++j) {
                show_held(slot.messages, shown, j);
                canvas.set_pixel(i, j, slot.colours[static_cast<size_t>(j)]);
            }
        }
        {
            std::lock_guard lock(mutex);
            slot.column.store(-1, std::memory_order_relaxed);
            painted = i + 1;
            if (workers_waiting > 0) room.notify_all();
        }
        canvas.column_finished(i);
        if (width > 32) process_events();
    }
}

void TVector_Complex_Map::run_preview(TCanvas& canvas, const TParameter_Block& working,
                                      const TParameter_Block& saved) {
    run_editor_preview(
        *this,
        [&] {
            apply_parameters(working);
            draw(canvas, clWhite, 0, 0, canvas.width() - 1, canvas.height() - 1);
        },
        [&] { apply_parameters(saved); });
}

// --- project file ---

void TVector_Complex_Map::write_section(TText_Writer& file) {
    TVector::write_section(file);
    for (size_t k = 0; k < map_parameter_names.size(); ++k)
        file.write_line(std::string(map_parameter_names[k]) + " = " + format_sci23(parameter_values[k]));
    file.write_line("[End]");
    file.write_line();
}

void TVector_Complex_Map::read_section(TText_Reader& file) {
    TVector::read_section(file);
    // The last line of a file is read but not used when no "[End]" follows it.
    std::string line = file.read_line();
    while (!file.eof() && trim_blanks(line) != "[End]") {
        std::string rest = line;
        const std::string key = split_at(rest, '=');
        set_parameter(key, parse_real(rest));
        line = file.read_line();
    }
    set_grid(columns(), rows());
}
