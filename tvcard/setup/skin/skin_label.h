#pragma once
// A text that paints itself over the dialog's background: word-wrapped, left-aligned, in the
// window-text colour and a font of its own.
#include "platform/gui/font.h"
#include "platform/gui/rect_size.h"

#include <string>

#include <QWidget>

namespace qv {

class CSkinLabel : public QWidget {
public:
  explicit CSkinLabel(QWidget* parent = nullptr);

  // Face, size in points, bold and italic.
  void SetFont(const std::string& face, int points, bool bold, bool italic);
  const TFont& Font() const { return font_; }
  void SetText(const std::string& text);
  const std::string& Text() const { return text_; }
  // The size the text takes when wrapped within width.
  TSize MeasureText(int width) const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TFont font_;
  std::string text_;
};

}  // namespace qv
