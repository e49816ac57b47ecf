#pragma once
// A text label that acts as a link: a click opens its target with the user's program for it (a
// web address in the browser, a mail address in the mail program), and the pointer over it
// changes its colour and font style. Only web and mail targets are opened.
#include "platform/gui/font.h"

#include <functional>
#include <string>

#include <QLabel>

namespace qv {

class TCanvas;

enum class TMouseOverChange { moNothing, moColor, moStyle, moColorStyle };

class THyperlinkLabel : public QLabel {
public:
  explicit THyperlinkLabel(QWidget* parent = nullptr);

  std::function<void()> OnClick;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);

  TMouseOverChange MouseOverChange() const { return mouseOverChange_; }
  void SetMouseOverChange(TMouseOverChange change);
  TColor HyperlinkColor() const { return hyperlinkColor_; }
  // Also puts the saved font, in the new colour, in place of the label's font.
  void SetHyperlinkColor(TColor color);
  TColor HyperlinkClickedColor() const { return clickedColor_; }
  void SetHyperlinkClickedColor(TColor color);
  TColor HyperlinkMouseOverColor() const { return mouseOverColor_; }
  void SetHyperlinkMouseOverColor(TColor color);
  TFontStyles HyperlinkMouseOverFStyles() const { return mouseOverStyles_; }
  void SetHyperlinkMouseOverFStyles(TFontStyles styles);
  const std::string& Hyperlink() const { return hyperlink_; }
  void SetHyperlink(const std::string& target);
  const std::string& HyperlinkPrefix() const { return prefix_; }
  void SetHyperlinkPrefix(const std::string& prefix);
  int TextRotation() const { return textRotation_; }
  void SetTextRotation(int tenthsOfDegree);
  bool UseAsHyperlink() const { return useAsHyperlink_; }
  void SetUseAsHyperlink(bool use);

  // Prefix + Hyperlink, or prefix + caption when there is no Hyperlink.
  std::string Target() const;
  // Opens the target when the label has a parent and the target is an http, https or mailto
  // address; a successful open shows the label in the clicked colour.
  void OpenHyperlink();

  // The pointer entering and leaving the label, and a click on it.
  void MouseEnter();
  void MouseLeave();
  void Click();

  void PaintOn(TCanvas& canvas);

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  void PaintRotated(TCanvas& canvas);

  std::string caption_;
  TFont font_;
  TFont savedFont_;
  TMouseOverChange mouseOverChange_ = TMouseOverChange::moColorStyle;
  TColor hyperlinkColor_ = clBlue;
  TColor clickedColor_ = clPurple;
  TColor mouseOverColor_ = clBlue;
  TFontStyles mouseOverStyles_ = fsUnderline;
  std::string hyperlink_;
  std::string prefix_;
  int textRotation_ = 0;
  bool useAsHyperlink_ = true;
};

// Whether a link target is a web (http, https) or mail (mailto) address.
bool IsOpenableLinkTarget(const std::string& target);

}  // namespace qv
