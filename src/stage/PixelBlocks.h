#pragma once

#include <QImage>

#include <cstddef>

namespace slot {

/// Pixels of large images in blocks of their own, outside the heaps.
///
/// A heap of a drawing thread keeps the room at its top once the screenfuls drawn there are freed, up to twice the
/// largest block that it ever handed out, whatever it is told, and each drawing thread has a heap of its own: after a
/// few games at full screen that was more memory than the rasters kept. A block of our own that no image holds is
/// taken by the next image of about its size, so that making it touches no new page, and goes back to the system when
/// the screens are tidied.
namespace pixelBlocks {

/// An image of that size, with pixels as yet undefined, as `QImage(size, format)` gives; its pixels in a block of
/// their own if it is large and of 32 bits a pixel. Null if there is no memory for it.
QImage image(QSize size, QImage::Format format);
/// Hands the blocks that no image holds back to the system.
void handBack();
/// How many bytes the blocks that no image holds keep.
std::size_t spare();
/// Has the heaps hand back what is freed at their top beyond a megabyte, and give a block of a megabyte or more a
/// mapping of its own, rather than raise both bounds to twice the largest block that they ever handed out. Once,
/// before the first thread.
void boundHeaps();

} // namespace pixelBlocks
} // namespace slot
