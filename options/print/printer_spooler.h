#pragma once
// TPrinterSpooler: collects positioned texts for a printout of several pages, shows one page as
// a scaled preview of the printer's page, lets the user drag the printable area (the margins)
// and prints all pages. It knows nothing of programme data: the owner lays the text out through
// the cursor and AddText, and is asked to lay it out again (OnRequestParse) whenever the
// printable area changes. Item geometry is in printer pixels; the preview maps them with one
// scale for both directions, so the same items draw on the preview and on the printer.
//
// Nothing is laid out or rendered before the first paint: the first paint asks the printer for
// its metrics (right after the paint, so that the owner's pass may run the message loop), and
// the printable size changing from nothing fires OnRequestParse.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QWidget>

#include "foundation/base/geometry.h"
#include "options/print/print_item.h"
#include "options/print/text_advances.h"
#include "platform/gui/text_measure.h"
#include "platform/print/printer.h"

namespace qv {

class TPrinterSpooler : public QWidget {
public:
  // What a drag moves.
  enum TDragMode : std::uint8_t { dmNothing, dmArea, dmTopLeft, dmTopRight, dmBottomLeft, dmBottomRight };

  TPrinterSpooler(TPrinter& Printer, QWidget* Parent = nullptr);
  ~TPrinterSpooler() override;

  bool AutoNewPage = false;
  TColor ColorStructure = 11237191;
  int Copies = 1;
  bool ShowDebugInfos = false;
  std::function<void()> OnValuesChanged;
  std::function<void()> OnRequestParse;
  std::function<void()> OnNewPage;
  // The smallest printable area, printer pixels, the owner can lay its pages out in: a drag of
  // the margins stops there where the page has room for it. Unset: 10 preview pixels.
  std::function<QSize()> MinimumArea;

  // Margins in millimetres: the getters read the current printable area, the setters store a
  // value that reaches the area when the printer metrics change (the first layout included).
  int BorderLeft();
  int BorderTop();
  int BorderRight();
  int BorderBottom();
  void SetBorderLeft(int Value) { SetBorder(storedLeft_, Value); }
  void SetBorderTop(int Value) { SetBorder(storedTop_, Value); }
  void SetBorderRight(int Value) { SetBorder(storedRight_, Value); }
  void SetBorderBottom(int Value) { SetBorder(storedBottom_, Value); }
  int PageLift() const { return pageLift_; }
  void SetPageLift(int Value);
  // Percent of the printer's size the preview shows: resolution x x preview scale.
  double ZoomFactor() const { return resX_ * scale_; }

  // Texts: added at the cursor on the current page, in the current font. The lines OnNewPage
  // adds (a page header) stay on the page it started, whatever their height, so that a header
  // taller than the printable area cannot start pages without end.
  void AddText(const std::string& Text, int Size, TColor Color, TFontStyles Style);
  void MeasureText(const std::string& Text, int Size, TFontStyles Style);
  int LastTextWidth() const { return lastTextWidth_; }
  // The advances MeasureText measures with, kept with its measures: a line's text told without
  // measuring each of its starts.
  std::shared_ptr<TTextAdvances> TextAdvances(int Size, TFontStyles Style);
  int LastTextHeight() const { return lastTextHeight_; }
  void NewPage();
  void AdvanceY(int Delta);
  int X() const { return cursorX_; }
  void SetX(int Value) { cursorX_ = Value; }
  int Y() const { return cursorY_; }
  void SetCursor(int X, int Y) { cursorX_ = X, cursorY_ = Y; }
  void SetFontName(const std::string& Name);
  const std::string& FontName() const { return fontName_; }
  int CurrentPage() const { return currentPage_; }
  int PageCount() const { return pageCount_; }
  void SetCurrentPage(int Page);
  const std::vector<TPrintItem>& Items() const { return items_; }
  void Clear();
  void BeginUpdate() { updating_ = true; }
  void EndUpdate();
  void Refresh();
  void RequestParse();
  void ValuesChanged();
  // Prints every page; false when the printer could not take the document.
  bool Print(const std::string& Title);

  // Printer metrics as the last layout found them; 0 without a printer.
  int PrinterWidth() const { return printerWidth_; }
  int PrinterHeight() const { return printerHeight_; }
  int ResolutionX() const { return resX_; }
  int ResolutionY() const { return resY_; }
  // False after a layout that found no printer (or none that tells its metrics).
  bool HasPrinter() const { return hasPrinter_; }
  // The printable area, printer pixels from the page's top-left corner.
  const TRect& PrintableArea() const { return printable_; }
  int PrintableWidth() const { return printable_.Right - printable_.Left; }
  int PrintableHeight() const { return printable_.Bottom - printable_.Top; }
  int PixelsPerMM();
  double PreviewXToMM(int X);
  double PreviewYToMM(int Y);
  QSize PreviewSize() const { return {previewWidth_, previewHeight_}; }
  bool GuidesShown() const { return guidesShown_; }
  bool InParse() const { return inParse_; }
  TDragMode DragMode() const { return dragMode_; }
  // Renders the preview page when it is stale and returns it (tests, the paint).
  const QImage& PageImage();

  // The mouse, in control pixels.
  void MouseDown(Qt::MouseButton Button, int X, int Y);
  void MouseMove(int X, int Y);
  void MouseUp(Qt::MouseButton Button, int X, int Y);
  void HideGuidesOnLeave();

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

private:
  void SetBorder(int& Stored, int Value);
  void Layout();
  void RenderPreview();
  void FireRequestParse();
  TFont ItemFont(const std::string& Name, int Size, TFontStyles Style, TColor Color) const;
  // Preview pixels per printer pixel, the same in both directions.
  double MapScale() const;
  // The printable area's corners on the preview: left, top, right, bottom.
  TRect PreviewArea() const;
  void ClampDrag(const TRect& Area);
  void ShowGuides();
  void HideGuides();
  void PaintGuides(QPainter& Painter);

  TPrinter& printer_;
  std::optional<TPrinterMetrics> metrics_;
  bool hasPrinter_ = false;
  int printerWidth_ = 0, printerHeight_ = 0;
  int previewWidth_ = 0, previewHeight_ = 0;
  int pageLift_ = 0;
  double scale_ = 0;
  int resX_ = 0, resY_ = 0;
  QImage pageImage_;
  int cursorX_ = 0, cursorY_ = 0;
  int currentPage_ = 1, pageCount_ = 1;
  double aspect_ = 0;
  std::vector<TPrintItem> items_;
  bool updating_ = false;
  TRect printable_;
  int storedLeft_ = 0, storedTop_ = 0, storedRight_ = 0, storedBottom_ = 0;
  bool pageValid_ = false;
  bool metricsValid_ = false;
  std::string fontName_ = "Arial";
  bool guidesShown_ = false;
  bool dragging_ = false;
  TDragMode dragMode_ = dmNothing;
  TPoint dragStart_;
  TPoint topLeftDelta_, bottomRightDelta_;
  int lastTextWidth_ = 0, lastTextHeight_ = 0;
  struct TKeptMeasure {
    TFont Font;
    TTextMeasure Measure;
    std::shared_ptr<TTextAdvances> Advances;
  };
  TKeptMeasure& KeptMeasure(int Size, TFontStyles Style);
  std::vector<TKeptMeasure> measures_;
  bool inParse_ = false;
  bool inNewPage_ = false;
  bool parseAgain_ = false;
  bool layoutQueued_ = false;
};

}  // namespace qv
