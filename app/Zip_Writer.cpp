/*
 * Compresses each file it is given and appends it, behind a local header and its name, to one
 * growing byte string, while a list beside it keeps the sizes, checksum and offset of each entry.
 * Closing the archive walks that list to write the central directory, so entries appear there in
 * the order they were added. A file that is too large or fails to compress throws before either
 * member has changed.
 */
#include "Zip_Writer.h"

#include "Exceptions.h"

#include <zlib.h>

#include <cstdint>
#include <limits>

namespace {
// Zip numbers are little-endian: the low byte goes first and bits above the sixteenth are dropped.
// Through put32, 0x04034b50 becomes the bytes 50 4B 03 04.
void put16(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Raw deflate (no zlib header), as zip entries carry it.
std::string deflate_raw(std::string_view in) {
    z_stream stream{};
    // The negative window size is what makes zlib leave out its own header and trailer.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EInOutError("The compressor could not start");
    // The bound holds for the settings chosen above, so it is asked for after the initialisation;
    // with that much room one deflate call with Z_FINISH can complete.
    std::string out(deflateBound(&stream, static_cast<uLong>(in.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    // Released before the result is tested, so that the throw does not leak zlib's state.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw EInOutError("The compressor could not finish");
    return out;
}

// Method 8 (deflate), no data descriptor, a fixed DOS time of 1980-01-01 so that equal scores
// give equal files.
void put_entry_header(std::string& out, std::uint32_t signature, bool central, std::uint32_t crc,
                      std::size_t compressed, std::size_t size, const std::string& name) {
    put32(out, signature);
    if (central) put16(out, 20); // made by
    put16(out, 20);              // version needed
    put16(out, 0);               // flags
    put16(out, 8);               // deflate
    put16(out, 0);               // time
    // Year minus 1980 from bit 9, month from bit 5, day below: 0 + 32 + 1 = 0x21.
    put16(out, 0x21);            // date 1980-01-01
    put32(out, crc);
    put32(out, static_cast<std::uint32_t>(compressed));
    put32(out, static_cast<std::uint32_t>(size));
    put16(out, static_cast<std::uint32_t>(name.size()));
    put16(out, 0); // extra field
}
} // namespace

void TZip_Writer::add(const std::string& name, std::string_view contents) {
    // The limit of 2147483647 bytes keeps the casts to zlib's 32-bit counts lossless.
    if (contents.size() > std::numeric_limits<std::uint32_t>::max() / 2)
        throw EInOutError("A file is too large for the archive");
    const std::string compressed = deflate_raw(contents);
    // The offset is taken before the header is appended, so it points at this entry's local
    // header; the first entry gets 0.
    TEntry entry{name, compressed.size(), 0, contents.size(), data_.size()};
    entry.crc =
        crc32(0L, reinterpret_cast<const Bytef*>(contents.data()), static_cast<uInt>(contents.size()));
    put_entry_header(data_, 0x04034b50, false, static_cast<std::uint32_t>(entry.crc), entry.compressed_size,
                     entry.size, name);
    data_ += name;
    data_ += compressed;
    entries_.push_back(std::move(entry));
}

std::string TZip_Writer::finish() const {
    std::string out = data_;
    const std::size_t directory_start = out.size();
    for (const TEntry& e : entries_) {
        put_entry_header(out, 0x02014b50, true, static_cast<std::uint32_t>(e.crc), e.compressed_size, e.size,
                         e.name);
        put16(out, 0); // comment
        put16(out, 0); // disk
        put16(out, 0); // internal attributes
        put32(out, 0); // external attributes
        put32(out, static_cast<std::uint32_t>(e.offset));
        out += e.name;
    }
    // Measured before the end record is appended, which must not count as part of the directory.
    const std::size_t directory_size = out.size() - directory_start;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(entries_.size()));
    put16(out, static_cast<std::uint32_t>(entries_.size()));
    put32(out, static_cast<std::uint32_t>(directory_size));
    put32(out, static_cast<std::uint32_t>(directory_start));
    put16(out, 0);
    return out;
}
