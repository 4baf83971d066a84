#pragma once
// The textbook escape-time loop of the Mandelbrot set in long double, nothing around it: the anchor
// the program's drawing is measured against, shared by the drawing and the image benchmarks.
inline unsigned plain_mandelbrot_count(long double x, long double y) {
    long double zx = 0, zy = 0, x2 = 0, y2 = 0;
    unsigned n = 0;
    while (n < 255 && x2 + y2 < 100000) {
        zy = 2 * zx * zy + y;
        zx = x2 - y2 + x;
        x2 = zx * zx;
        y2 = zy * zy;
        ++n;
    }
    return n;
}
