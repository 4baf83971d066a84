/*
 * Encodes canvases with indexed_png and decodes the result independently with zlib, so that pixels
 * can be compared with the originals. decoded() walks the chunks, joins the compressed data,
 * unpacks it and looks each index up in the palette. The cases vary size, number of colours and
 * number of threads, because the picture is encoded in stripes that must join into one valid
 * stream. The second test covers the limit of 256 colours, beyond which no PNG is returned.
 */
#include "Canvas_Png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// PNG stores numbers with the highest byte first: 00 00 01 00 is 256. Going through unsigned char
// keeps bytes from 0x80 up from being widened as negative numbers.
std::uint32_t be32(const std::string& bytes, size_t at) {
    return static_cast<std::uint32_t>(
        static_cast<unsigned char>(bytes[at]) << 24 | static_cast<unsigned char>(bytes[at + 1]) << 16 |
        static_cast<unsigned char>(bytes[at + 2]) << 8 | static_cast<unsigned char>(bytes[at + 3]));
}

// The pixels of a palette PNG as a decoder sees them; every chunk's CRC and the stream's checksum
// are verified on the way.
std::vector<TColor> decoded(const std::string& png, int& width, int& height) {
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n"));
    std::string palette, stream;
    // A chunk is a 4-byte length, a 4-byte type, the body and a 4-byte CRC, hence the step of 12 +
    // length. The 13-byte header chunk at 8 therefore puts the next one at 33.
    for (size_t at = 8; at < png.size();) {
        const std::uint32_t length = be32(png, at);
        const std::string type = png.substr(at + 4, 4);
        const std::string body = png.substr(at + 8, length);
        const auto* checked = reinterpret_cast<const Bytef*>(png.data() + at + 4);
        // The CRC covers the type and the body but not the length field.
        EXPECT_EQ(crc32(0, checked, length + 4), be32(png, at + 8 + length)) << type;
        if (type == "IHDR") {
            width = static_cast<int>(be32(body, 0));
            height = static_cast<int>(be32(body, 4));
            // The explicit length is needed because the literal contains zero bytes, where the
            // string would otherwise end.
            EXPECT_EQ(body.substr(8), std::string("\x08\x03\x00\x00\x00", 5));
        } else if (type == "PLTE") {
            palette = body;
        } else if (type == "IDAT") {
            // The data chunks are pieces of a single zlib stream and cannot be unpacked one by
            // one.
            stream += body;
        }
        at += 12 + length;
    }
    // Each row is one filter byte followed by one index per pixel; 7 by 5 pixels make 5 * 8 = 40
    // bytes.
    std::string raw(static_cast<size_t>(height) * (static_cast<size_t>(width) + 1), '\0');
    uLongf raw_size = raw.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &raw_size,
                         reinterpret_cast<const Bytef*>(stream.data()), stream.size()),
              Z_OK);
    // uncompress has set raw_size to the bytes really produced, so a short stream is noticed here.
    EXPECT_EQ(raw_size, raw.size());
    std::vector<TColor> pixels;
    for (int y = 0; y < height; ++y) {
        const size_t row = static_cast<size_t>(y) * (static_cast<size_t>(width) + 1);
        EXPECT_EQ(raw[row], 0) << "filter of row " << y;
        for (int x = 0; x < width; ++x) {
            const size_t index = static_cast<unsigned char>(raw[row + 1 + static_cast<size_t>(x)]);
            EXPECT_LT(3 * index + 2, palette.size());
            // Stops before reading past the palette; the shortened result then fails the caller's
            // comparison.
            if (3 * index + 2 >= palette.size()) return pixels;
            pixels.push_back(make_color(static_cast<unsigned char>(palette[3 * index]),
                                        static_cast<unsigned char>(palette[3 * index + 1]),
                                        static_cast<unsigned char>(palette[3 * index + 2])));
        }
    }
    return pixels;
}

struct TPicture_Case {
    const char* what;
    int width, height, colours;
    unsigned threads;
};

TEST(Canvas_Png, EveryPixelDecodesToItsColour) {
    const TPicture_Case cases[] = {
        {"one pixel", 1, 1, 1, 0},
        {"one colour in stripes", 40, 200, 1, 4},
        {"two colours", 7, 5, 2, 1},
        {"a full palette on one thread", 64, 100, 256, 1},
        {"a full palette in three stripes", 64, 100, 256, 3},
        {"more threads than stripes of rows", 33, 70, 200, 16},
        {"a tall picture on every core", 5, 1000, 100, 0},
    };
    for (const TPicture_Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPixel_Canvas canvas(c.width, c.height);
        // Runs of equal colours, as a drawing gives them, and each colour somewhere.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                // Three neighbours share a colour: pixels 0 to 2 get k = 0, 3 to 5 get k = 1, and
                // so on, starting again after c.colours. Runs carry on across row ends.
                const int k = (y * c.width + x) / 3 % c.colours;
                // 255 - k alone keeps the colours distinct, as k stays below 256.
                canvas.set_pixel(x, y, make_color(k * 37, 255 - k, k * 11));
            }
        const std::optional<std::string> png = indexed_png(canvas, c.threads);
        ASSERT_TRUE(png.has_value());
        int width = 0, height = 0;
        EXPECT_TRUE(decoded(*png, width, height) == canvas.pixels());
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST(Canvas_Png, MoreThanAPaletteIsLeftToFullColour) {
    for (unsigned threads : {1u, 4u}) {
        // 256 colours over the whole picture; a 257th in the last stripe alone.
        TPixel_Canvas canvas(20, 200);
        // The 4000 pixels pass through the 256 reds more than fifteen times.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 20; ++x)
                canvas.set_pixel(x, y, make_color((y * 20 + x) % 256, 7, 9));
        EXPECT_TRUE(indexed_png(canvas, threads).has_value()) << threads;
        // Overwriting one pixel loses none of the 256 colours, so white makes 257. With four
        // threads no single stripe need notice, and the count has to be right once the stripes'
        // colours are brought together.
        canvas.set_pixel(19, 199, clWhite);
        EXPECT_FALSE(indexed_png(canvas, threads).has_value()) << threads;
    }
}

} // namespace
