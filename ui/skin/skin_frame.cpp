#include "ui/skin/skin_frame.h"

#include <algorithm>

#include "foundation/graphics/color_math.h"
#include "platform/gui/canvas.h"
#include "platform/gui/store_and_repaint.h"

#include <QPaintEvent>

namespace qv {

bool FreeBitmapsAfterPaint = false;

namespace {

// Where a GIF is see-through; a colour no skin image of ours uses for anything else.
constexpr TBGRA GifKey{0xFF, 0x00, 0xFF, 255};

// A GIF's first image at 24 bits, its see-through pixels in the key colour.
std::unique_ptr<TBitmap> GifBitmap(const TPixelBuffer& pixels) {
  TPixelBuffer opaque = pixels;
  bool seeThrough = false;
  for (int y = 0; y < opaque.Height(); ++y)
    for (TBGRA* p = opaque.Row(y); p != opaque.Row(y) + opaque.Width(); ++p)
      if (p->a == 0) {
        *p = GifKey;
        seeThrough = true;
      }
  opaque.SetBitsPerPixel(24);
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->Assign(opaque);
  bitmap->Transparent = seeThrough;
  if (seeThrough) bitmap->SetTransparentColor(JoinRGB(GifKey.r, GifKey.g, GifKey.b));
  return bitmap;
}

}  // namespace

TSkinFrame::TSkinFrame(QWidget* parent) : QWidget(parent) {}

void TSkinFrame::SetImageName(const std::string& name) {
  if (name == imageName_) return;
  imageName_ = name;
  cached_.reset();
  update();
}

void TSkinFrame::SetTransforms(const std::vector<std::string>& transforms) {
  transforms_ = transforms;
  cached_.reset();
  update();
}

void TSkinFrame::SetStrechedX(bool value) { StoreAndRepaint(*this, strechedX_, value); }
void TSkinFrame::SetStrechedY(bool value) { StoreAndRepaint(*this, strechedY_, value); }
void TSkinFrame::SetAutoSizeX(bool value) { StoreAndRepaint(*this, autoSizeX_, value); }
void TSkinFrame::SetAutoSizeY(bool value) { StoreAndRepaint(*this, autoSizeY_, value); }
void TSkinFrame::SetTransparent(bool value) { StoreAndRepaint(*this, transparent_, value); }

void TSkinFrame::Reload() {
  cached_.reset();
  BuildBitmap();
}

void TSkinFrame::UpdateAutoSize() {
  if (!OnGetPicture) return;
  cached_.reset();
  std::unique_ptr<TExtPicture> picture;
  OnGetPicture(picture, imageName_);
  if (!picture) return;
  resize(autoSizeX_ ? picture->Pixels().Width() : width(), autoSizeY_ ? picture->Pixels().Height() : height());
}

void TSkinFrame::BuildBitmap() {
  cached_.reset();
  stretched_.reset();  // stretched from the bitmap replaced
  if (!OnGetPicture) return;
  std::unique_ptr<TExtPicture> picture;
  OnGetPicture(picture, imageName_);
  if (!picture) return;
  std::unique_ptr<TBitmap> bitmap;
  if (picture->GetGraphicKind() == TPictureKind::Gif) {
    bitmap = GifBitmap(picture->Pixels());
  } else {
    TPixelBuffer pixels;
    picture->DrawToBitmap(pixels);
    bitmap = std::make_unique<TBitmap>();
    bitmap->Assign(pixels);
    bitmap->Transparent = transparent_;
    if (transparent_ && !bitmap->Empty()) bitmap->SetTransparentColor(bitmap->TransparentColor());
  }
  cached_ = OnTransform ? OnTransform(std::move(bitmap), transforms_, NoStretchX, NoStretchY) : std::move(bitmap);
}

const TBitmap& TSkinFrame::StretchedTo(int width, int height) {
  if (!stretched_ || stretched_->Width() != width || stretched_->Height() != height) {
    stretched_ = std::make_unique<TBitmap>(width, height, cached_->PixelFormat());
    stretched_->Canvas().CopyRect({0, 0, width, height}, *cached_, {0, 0, cached_->Width(), cached_->Height()});
    stretched_->Dormant();
  }
  // Keyed as the cached bitmap is now, by its own key colour, not by the stretched corner.
  stretched_->Transparent = cached_->Transparent;
  stretched_->SetTransparentColor(cached_->TransparentColor());
  return *stretched_;
}

void TSkinFrame::paintEvent(QPaintEvent* event) {
  if (!cached_) BuildBitmap();
  if (cached_ && !cached_->Empty()) {
    int w = cached_->Width(), h = cached_->Height();
    if (strechedX_ && !NoStretchX) w = width();
    if (strechedY_ && !NoStretchY) h = height();
    streched_ = w != cached_->Width() || h != cached_->Height();
    TCanvas canvas(this);
    if (cached_->Transparent || streched_) {
      // Only what the event repaints, from the bitmap at the size shown: the frame behind the
      // main window's clock is repainted every second, for a few of its pixels.
      const TBitmap& shown = streched_ ? StretchedTo(w, h) : *cached_;
      const QRect part = event->rect().intersected(QRect(0, 0, w, h));
      if (!part.isEmpty())
        canvas.DrawArea(part.x(), part.y(), shown, {part.left(), part.top(), part.right() + 1, part.bottom() + 1});
    } else {
      canvas.Draw(0, 0, *cached_);
    }
  }
  if (FreeBitmapsAfterPaint) {
    cached_.reset();
    stretched_.reset();
  }
}

}  // namespace qv
