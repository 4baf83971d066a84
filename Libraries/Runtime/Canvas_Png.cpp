/*
 * Encodes a canvas as a palette PNG in two parallel passes over horizontal stripes. The first pass
 * collects the colours of each stripe; they are merged into one sorted palette, and the second
 * pass turns pixels into palette indexes and deflates them. The calling thread then joins the
 * pieces in row order into one zlib stream and wraps it in PNG chunks. The canvas must not change
 * between the passes, because the second expects to find every pixel's colour in the palette.
 */
#include "Canvas_Png.h"

#include "Exceptions.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

namespace {

constexpr size_t max_colours = 256;
const char* const cannot_compress_text = "Cannot compress the picture";

// The distinct colours of some pixels, up to one more than a palette holds.
class TColour_Set {
public:
    // False once there are more than 256.
    bool add(TColor colour) {
        // The product wraps at 32 bits and its top 10 bits give a slot from 0 to 1023.
        size_t slot = (colour * 2654435761u) >> (32 - slot_bits);
        // Linear probing ends at a free slot because the caller stops at the first false, so at
        // most 257 of the 1024 slots are ever taken.
        while (used_[slot]) {
            if (slots_[slot] == colour) return true;
            slot = (slot + 1) & (slot_count - 1);
        }
        used_[slot] = true;
        slots_[slot] = colour;
        colours_.push_back(colour);
        return colours_.size() <= max_colours;
    }
    const std::vector<TColor>& colours() const { return colours_; }

private:
    static constexpr int slot_bits = 10;
    static constexpr size_t slot_count = size_t{1} << slot_bits;
    std::array<TColor, slot_count> slots_{};
    // Black is colour 0, the same as an empty slot, so occupancy needs its own flags.
    std::array<bool, slot_count> used_{};
    std::vector<TColor> colours_;
};

// stripes_of sets the rows, find_colours the colours or too_many, and deflate_stripe the last
// three fields. Each stripe is written by one thread at a time, so no lock is needed.
struct TStripe {
    int first_row = 0, rows = 0;
    bool too_many = false;
    std::vector<TColor> colours;
    std::string deflated;
    uLong adler = 0;
    size_t raw_size = 0;
};

// Runs work on every stripe, the calling thread taking the first.
// Runs work on every stripe, the calling thread taking the first; the first stripe's error is thrown.
template <class Work> void on_every_stripe(std::vector<TStripe>& stripes, Work work) {
    // An exception that left a helper thread would end the program, so each stripe stores its own
    // here.
    std::vector<std::exception_ptr> errors(stripes.size());
    auto guarded = [&](size_t k) {
        try {
            work(stripes[k]);
        } catch (...) {
            errors[k] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    for (size_t k = 1; k < stripes.size(); ++k)
        helpers.emplace_back(guarded, k);
    guarded(0);
    // All helpers are joined before anything is rethrown, since they use the local variables of
    // this function.
    for (std::thread& helper : helpers)
        helper.join();
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
}

void find_colours(const TPixel_Canvas& canvas, TStripe& stripe) {
    TColour_Set set;
    const TColor* pixel = canvas.pixels().data() + static_cast<size_t>(stripe.first_row) * canvas.width();
    const TColor* end = pixel + static_cast<size_t>(stripe.rows) * canvas.width();
    // Reading the first pixel needs a stripe that is not empty; indexed_png turns away empty
    // canvases and stripes_of gives each stripe at least one row.
    TColor last = *pixel;
    set.add(last);
    for (; pixel != end; ++pixel) {
        // Runs of one colour skip the hash lookup.
        if (*pixel == last) continue;
        last = *pixel;
        if (!set.add(last)) {
            stripe.too_many = true;
            return;
        }
    }
    stripe.colours = set.colours();
}

// The rows as PNG scanlines (filter byte 0, then the palette index of every pixel), deflated without
// a zlib header; the last stripe ends the stream, the others end on a byte boundary so that the next
// can follow.
void deflate_stripe(const TPixel_Canvas& canvas, const std::vector<TColor>& palette, bool last_stripe,
                    TStripe& stripe) {
    const size_t width = static_cast<size_t>(canvas.width());
    std::string raw(static_cast<size_t>(stripe.rows) * (width + 1), '\0');
    const TColor* pixel = canvas.pixels().data() + static_cast<size_t>(stripe.first_row) * width;
    // Colour and index must start as a matching pair, and palette entry 0 is one.
    TColor last_colour = palette.front();
    unsigned char last_index = 0;
    char* out = raw.data();
    for (int row = 0; row < stripe.rows; ++row) {
        *out++ = 0;
        for (size_t x = 0; x < width; ++x, ++pixel) {
            if (*pixel != last_colour) {
                last_colour = *pixel;
                // The palette is sorted and holds this colour, so lower_bound finds it exactly;
                // with at most 256 entries the index fits a byte.
                last_index = static_cast<unsigned char>(
                    std::lower_bound(palette.begin(), palette.end(), last_colour) - palette.begin());
            }
            *out++ = static_cast<char>(last_index);
        }
    }
    stripe.raw_size = raw.size();
    // The checksum covers the uncompressed scanlines, filter bytes included, as a zlib stream
    // requires.
    stripe.adler = adler32_z(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(raw.data()), raw.size());

    z_stream stream{};
    // Negative window bits select raw deflate, and Z_RLE looks only for repeats of the previous
    // byte, which suits long runs of one index.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK)
        throw EInOutError(cannot_compress_text);
    // A sync flush adds an empty block after the data, so the buffer gets some room beyond the
    // bound.
    stripe.deflated.resize(deflateBound(&stream, raw.size()) + 16);
    stream.next_in = reinterpret_cast<Bytef*>(raw.data());
    stream.avail_in = static_cast<uInt>(raw.size());
    stream.next_out = reinterpret_cast<Bytef*>(stripe.deflated.data());
    stream.avail_out = static_cast<uInt>(stripe.deflated.size());
    const int result = deflate(&stream, last_stripe ? Z_FINISH : Z_SYNC_FLUSH);
    const bool complete = last_stripe ? result == Z_STREAM_END : result == Z_OK && stream.avail_in == 0;
    stripe.deflated.resize(stream.total_out);
    // The zlib state is released before the check below can throw.
    deflateEnd(&stream);
    if (!complete) throw EInOutError(cannot_compress_text);
}

void append_u32(std::string& out, std::uint32_t value) {
    // The high byte goes first, as PNG and the zlib trailer want it: 258 becomes 0, 0, 1, 2.
    out += static_cast<char>(value >> 24);
    out += static_cast<char>(value >> 16);
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value);
}

void append_chunk(std::string& out, const char* type, const std::string& data) {
    append_u32(out, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the type and the data but not the length, so its start is taken after the
    // length is written.
    const size_t start = out.size();
    out.append(type, 4);
    out += data;
    append_u32(out, static_cast<std::uint32_t>(
                        crc32_z(0, reinterpret_cast<const Bytef*>(out.data() + start), out.size() - start)));
}

std::vector<TStripe> stripes_of(const TPixel_Canvas& canvas, unsigned threads) {
    constexpr int min_rows = 32;
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    // A stripe has at least 32 rows unless it is the only one: height 100 with 4 threads gives 3
    // stripes, height 20 gives 1.
    const int count = std::max(1, std::min(static_cast<int>(threads), canvas.height() / min_rows));
    std::vector<TStripe> stripes(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        // Each stripe starts where the one before ends: 100 rows in 3 stripes start at 0, 33 and
        // 66 and have 33, 33 and 34 rows.
        stripes[static_cast<size_t>(k)].first_row = canvas.height() * k / count;
        stripes[static_cast<size_t>(k)].rows =
            canvas.height() * (k + 1) / count - canvas.height() * k / count;
    }
    return stripes;
}

} // namespace

std::optional<std::string> indexed_png(const TPixel_Canvas& canvas, unsigned threads) {
    if (canvas.width() <= 0 || canvas.height() <= 0) return std::nullopt;
    std::vector<TStripe> stripes = stripes_of(canvas, threads);
    on_every_stripe(stripes, [&](TStripe& stripe) { find_colours(canvas, stripe); });
    std::vector<TColor> palette;
    for (const TStripe& stripe : stripes) {
        if (stripe.too_many) return std::nullopt;
        palette.insert(palette.end(), stripe.colours.begin(), stripe.colours.end());
    }
    // Stripes often share colours; sorting brings equal ones together for unique and also serves
    // the binary search in deflate_stripe.
    std::sort(palette.begin(), palette.end());
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    // Stripes can each stay within the limit and still exceed it together, as two with 200
    // different colours each do.
    if (palette.size() > max_colours) return std::nullopt;

    on_every_stripe(stripes, [&](TStripe& stripe) {
        deflate_stripe(canvas, palette, &stripe == &stripes.back(), stripe);
    });

    std::string header;
    append_u32(header, static_cast<std::uint32_t>(canvas.width()));
    append_u32(header, static_cast<std::uint32_t>(canvas.height()));
    header +=
        std::string("\x08\x03\x00\x00\x00", 5); // 8 bits, palette, deflate, no filter choice, no interlace
    std::string colours;
    for (TColor colour : palette) {
        colours += static_cast<char>(color_red(colour));
        colours += static_cast<char>(color_green(colour));
        colours += static_cast<char>(color_blue(colour));
    }
    std::string data = "\x78\x9c"; // zlib: deflate with a 32 KB window, default level
    uLong adler = adler32(0, nullptr, 0);
    for (const TStripe& stripe : stripes) {
        data += stripe.deflated;
        // The checksums are combined from top to bottom, and each step needs the uncompressed
        // length of the stripe being added.
        adler = adler32_combine(adler, stripe.adler, static_cast<z_off_t>(stripe.raw_size));
    }
    append_u32(data, static_cast<std::uint32_t>(adler));

    std::string png = "\x89PNG\r\n\x1a\n";
    append_chunk(png, "IHDR", header);
    append_chunk(png, "PLTE", colours);
    append_chunk(png, "IDAT", data);
    append_chunk(png, "IEND", "");
    return png;
}
