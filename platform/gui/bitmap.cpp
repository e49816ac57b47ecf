#include "platform/gui/bitmap.h"

#include "foundation/base/block_heap.h"
#include "platform/core/large_pages.h"
#include "platform/gui/qt_color.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace qv {

namespace {

constexpr std::size_t PictureChunkSize = std::size_t{16} << 20;

// A new picture is filled white at once: on large pages that takes a fault for 2 MiB rather
// than one for every 4 KiB, which on a virtual machine costs more than the filling. Never
// destroyed, since pictures may outlive every static object.
TBlockHeap& PictureMemory() {
  static auto* heap = new TBlockHeap(PictureChunkSize);
  return *heap;
}

// Memory for what the next paint takes, made present once the main thread has been left alone
// for a moment after a large picture: for pictures a large page per pass, then the heap's top for
// the cells and lists a layout makes. A refresh that needs more memory than any before then fills
// memory that is there already, and does not wait for the system (on a virtual machine about
// 2 ms a MiB); work that follows a paint at once goes first.
constexpr std::size_t PictureReserve = std::size_t{4} << 20;
constexpr std::size_t HeapTopReserve = std::size_t{4} << 20;
constexpr int WarmingDelayMs = 50;
std::atomic<bool> warmingQueued = false;

// The main thread's timer of the passes, made with the application and going with it.
QTimer& WarmingTimer(QCoreApplication& application) {
  static QPointer<QTimer> timer;
  if (!timer) {
    timer = new QTimer(&application);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, [] {
      if (PictureMemory().WarmAhead(PictureReserve))
        timer->start(0);
      else
        WarmHeapTop(HeapTopReserve);
    });
  }
  return *timer;
}

void WarmMemoryLater() {
  QCoreApplication* const application = QCoreApplication::instance();
  if (!application || warmingQueued.exchange(true)) return;
  // Queued, since a picture may be made on another thread; the timer restarts with each one.
  QMetaObject::invokeMethod(
      application,
      [application] {
        warmingQueued = false;
        WarmingTimer(*application).start(WarmingDelayMs);
      },
      Qt::QueuedConnection);
}

QImage ImageOnPictureMemory(int width, int height, QImage::Format format) {
  const qsizetype bytesPerLine = qsizetype{width} * 4;
  const std::size_t bytes = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height);
  // Smaller pictures (icons, glyphs, strips) stay on the general heap: their faults are few, and
  // a chunk's first large page would cost a small program more than they do.
  if (bytes < static_cast<std::size_t>(TBitmap::LargePictureBytes)) return QImage(width, height, format);
  void* pixels = nullptr;
  try {
    pixels = PictureMemory().Allocate(bytes);
  } catch (const std::bad_alloc&) {
    // Left to Qt's own memory, which gives a null picture when there is none either.
    return QImage(width, height, format);
  }
  WarmMemoryLater();
  return QImage(static_cast<uchar*>(pixels), width, height, bytesPerLine, format,
                [](void* block) { PictureMemory().Free(block); }, pixels);
}

}  // namespace

QImage TBitmap::NewImage(int width, int height, int bitsPerPixel) {
  if (width < 0 || height < 0 || width > MaxSide || height > MaxSide)
    throw std::length_error("bitmap size out of range");
  if (bitsPerPixel != 24 && bitsPerPixel != 32) throw std::invalid_argument("bits per pixel must be 24 or 32");
  if (width == 0 || height == 0) return {};
  QImage image = ImageOnPictureMemory(width, height, bitsPerPixel == 24 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
  image.fill(0xFFFFFFFFu);
  return image;
}

TBitmap::TBitmap(int width, int height, int bitsPerPixel)
    : bits_(bitsPerPixel), image_(NewImage(width, height, bitsPerPixel)), canvas_(&image_) {}

void TBitmap::SetSize(int width, int height) {
  if (width == Width() && height == Height()) return;
  canvas_.Release();
  QImage resized = NewImage(width, height, bits_);
  if (!resized.isNull() && !image_.isNull())
    CopyPixels(resized, {0, 0}, image_, {0, 0}, {image_.width(), image_.height()});
  image_ = std::move(resized);
}

void TBitmap::SetPixelFormat(int bitsPerPixel) {
  if (bitsPerPixel == bits_) return;
  canvas_.Release();
  QImage converted = NewImage(Width(), Height(), bitsPerPixel);
  if (!converted.isNull()) CopyPixels(converted, {0, 0}, image_, {0, 0}, {Width(), Height()});
  image_ = std::move(converted);
  bits_ = bitsPerPixel;
}

TColor TBitmap::TransparentColor() const {
  if (transparentColor_) return *transparentColor_;
  if (Empty()) return clNone;
  return FromQRgb(Image().pixel(0, Height() - 1));
}

const QImage& TBitmap::Image() const {
  canvas_.Release();
  return image_;
}

QImage& TBitmap::Image() {
  canvas_.Release();
  return image_;
}

void TBitmap::Assign(const TBitmap& other) {
  if (&other == this) return;
  canvas_.Release();
  image_ = other.Image().copy();
  bits_ = other.bits_;
  Transparent = other.Transparent;
  transparentColor_ = other.transparentColor_;
}

void TBitmap::Assign(const TPixelBuffer& pixels) {
  canvas_.Release();
  bits_ = pixels.BitsPerPixel();
  image_ = NewImage(pixels.Width(), pixels.Height(), bits_);
  for (int y = 0; y < pixels.Height(); ++y)
    std::memcpy(image_.scanLine(y), pixels.Row(y), static_cast<std::size_t>(pixels.Width()) * sizeof(TBGRA));
}

TPixelBuffer TBitmap::ToPixelBuffer() const {
  const QImage& image = Image();
  TPixelBuffer pixels(Width(), Height(), bits_);
  for (int y = 0; y < Height(); ++y)
    std::memcpy(pixels.Row(y), image.constScanLine(y), static_cast<std::size_t>(Width()) * sizeof(TBGRA));
  return pixels;
}

}  // namespace qv
