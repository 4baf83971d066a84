#pragma once
// PNG pictures of a pixel canvas with a palette. A picture of at most 256 colours (every complex map
// with the default palette) encodes several times faster with one byte per pixel than in full colour
// and takes about a third less room; its rows are compressed in stripes on several threads, each
// stripe a run of deflate blocks of its own within the one zlib stream.
#include "Canvas.h"

#include <optional>
#include <string>

// The PNG file of the canvas, 8 bits per pixel with a palette of its colours; nothing when it has
// more than 256 colours. threads = 0: one per core.
std::optional<std::string> indexed_png(const TPixel_Canvas& canvas, unsigned threads = 0);
