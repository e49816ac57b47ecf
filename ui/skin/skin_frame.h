#pragma once
// A light control that shows the image of a named skin entry: the frame pieces, corners and
// backdrops of every skinned window. It knows nothing of the skin: a picture callback gives the
// image of ImageName, a transform callback works on it with the Transforms lines, and the result
// is kept as a ready bitmap (the frame cache) until the name, the lines, UpdateAutoSize or Reload
// drop it, so a paint is a single copy, stretched or colour-keyed as the options say.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "foundation/graphics/ext_picture.h"
#include "platform/gui/bitmap.h"

namespace qv {

// Program-wide: every TSkinFrame frees its cached bitmap right after painting (off at start).
extern bool FreeBitmapsAfterPaint;

class TSkinFrame : public QWidget {
public:
  using TGetPicture = std::function<void(std::unique_ptr<TExtPicture>& picture, const std::string& names)>;
  using TTransform = std::function<std::unique_ptr<TBitmap>(std::unique_ptr<TBitmap> bitmap,
                                                            const std::vector<std::string>& transforms,
                                                            bool& noStretchX, bool& noStretchY)>;

  explicit TSkinFrame(QWidget* parent = nullptr);

  TGetPicture OnGetPicture;
  TTransform OnTransform;
  // Set by the transform callback: the image is wider (higher) than the screen and is drawn 1:1.
  bool NoStretchX = false;
  bool NoStretchY = false;

  const std::string& ImageName() const { return imageName_; }
  // A different name (or ";"-separated names) drops the cached bitmap and repaints.
  void SetImageName(const std::string& name);
  const std::vector<std::string>& Transforms() const { return transforms_; }
  // Copies the lines, drops the cached bitmap and repaints.
  void SetTransforms(const std::vector<std::string>& transforms);

  // The options below repaint when they change; they keep the cached bitmap.
  bool StrechedX() const { return strechedX_; }
  void SetStrechedX(bool value);
  bool StrechedY() const { return strechedY_; }
  void SetStrechedY(bool value);
  bool AutoSizeX() const { return autoSizeX_; }
  void SetAutoSizeX(bool value);
  bool AutoSizeY() const { return autoSizeY_; }
  void SetAutoSizeY(bool value);
  // Draw non-GIF images with a transparent colour: that of their bottom-left pixel.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);

  // Set by every paint: the cached bitmap was drawn at a size other than its own.
  bool Streched() const { return streched_; }
  // A cached bitmap exists.
  bool Loaded() const { return cached_ != nullptr; }
  const TBitmap* CachedBitmap() const { return cached_.get(); }

  // Drops the cached bitmap and builds it again at once.
  void Reload();
  // With a picture callback: drops the cached bitmap and takes the picture's width (AutoSizeX)
  // and height (AutoSizeY).
  void UpdateAutoSize();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void BuildBitmap();
  // The cached bitmap stretched to the size shown, made once for each size.
  const TBitmap& StretchedTo(int width, int height);

  std::string imageName_;
  std::vector<std::string> transforms_;
  bool strechedX_ = false, strechedY_ = false;
  bool autoSizeX_ = true, autoSizeY_ = true;
  bool transparent_ = false;
  bool streched_ = false;
  std::unique_ptr<TBitmap> cached_;
  std::unique_ptr<TBitmap> stretched_;  // cached_ at the size shown
};

}  // namespace qv
