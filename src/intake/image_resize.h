// Resizing and cropping of images in memory.
//
// Thread contract: every function is pure and safe for concurrent use from
// any number of threads.
#pragma once

#include <cstdint>

#include "intake/image.h"

namespace velmora {

// Resamples to exactly `width` by `height` pixels with the Lanczos filter of
// radius 3, separable, widened by the reduction factor when shrinking, edge
// pixels repeated beyond the borders. Filtering is done on premultiplied
// alpha, so the colour of transparent pixels never bleeds into visible ones.
// REQUIRES: `image` is well formed and not empty; width and height >= 1.
// Returns the resized image; an empty (0 by 0) image when a requirement is
// not met. The same size gives a copy.
RgbaImage resize_lanczos3(const RgbaImage& image, uint32_t width, uint32_t height);

// Resamples to exactly `width` by `height` pixels by nearest neighbour: each
// output pixel takes the source pixel under its centre, so every value is a
// copy of a source pixel.
// REQUIRES and returns as resize_lanczos3.
RgbaImage resize_nearest(const RgbaImage& image, uint32_t width, uint32_t height);

// Resamples to exactly `width` by `height` pixels by averaging, for each
// output pixel, the whole source pixels its box covers (the box of output
// column x spans source columns floor(x * src / dst) up to, not including,
// max(that + 1, floor((x + 1) * src / dst)); rows alike). Each source pixel
// is read once or a few times, so it costs a fraction of resize_lanczos3:
// for pictures only looked at, never stored. Colours are weighted by alpha
// (premultiplied), so transparent pixels lend none of their colour.
// REQUIRES and returns as resize_lanczos3.
RgbaImage resize_area(const RgbaImage& image, uint32_t width, uint32_t height);

// The part of the rectangle (x, y, width, height) that lies inside the image,
// as an image of its own; an empty (0 by 0) image when no pixel of it does.
// REQUIRES: `image` is well formed.
RgbaImage crop(const RgbaImage& image, uint32_t x, uint32_t y, uint32_t width, uint32_t height);

}  // namespace velmora
