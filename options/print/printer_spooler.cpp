/*
 * Collects texts with page and position in printer pixels and renders that one list twice: scaled
 * down into a preview image, and at full size to the printer. Layout reads the printer's metrics
 * and sizes the preview, and may ask the owner through OnRequestParse to fill the pages again;
 * RenderPreview then paints the current page. Two flags drive this: metricsValid_ covers the
 * layout and pageValid_ the image, and PageImage redoes what is stale. While updating_ is set,
 * nothing is rendered.
 */
#include "options/print/printer_spooler.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QTimer>

#include "platform/gui/canvas.h"
#include "platform/gui/text_measure.h"

namespace qv {
namespace {

constexpr TColor ShadowColor = 0x666666;

}  // namespace

TPrinterSpooler::TPrinterSpooler(TPrinter& Printer, QWidget* Parent)
    : QWidget(Parent), printer_(Printer), pageImage_(1, 1, QImage::Format_ARGB32_Premultiplied) {
  // Delivers mouse moves even while no button is held.
  setMouseTracking(true);
}

TPrinterSpooler::~TPrinterSpooler() = default;

// Never below 1, so callers can divide by it. A page of 4960 pixels and 210 millimetres gives
// 23.6, rounded to 24. Before any metrics are known the answer is 1.
int TPrinterSpooler::PixelsPerMM() {
  const std::optional<TPrinterMetrics> asked = printer_.Metrics();
  // A printer that cannot be asked now keeps the scale it had.
  const std::optional<TPrinterMetrics>& metrics = asked ? asked : metrics_;
  if (!metrics) return 1;
  if (metrics->WidthMM <= 0) return std::max(1, metrics->PageWidth);
  return std::max(1, static_cast<int>(std::lround(double(metrics->PageWidth) / metrics->WidthMM)));
}

int TPrinterSpooler::BorderLeft() { return printable_.Left / PixelsPerMM(); }
int TPrinterSpooler::BorderTop() { return printable_.Top / PixelsPerMM(); }
int TPrinterSpooler::BorderRight() { return (printerWidth_ - printable_.Right) / PixelsPerMM(); }
int TPrinterSpooler::BorderBottom() { return (printerHeight_ - printable_.Bottom) / PixelsPerMM(); }

void TPrinterSpooler::SetBorder(int& Stored, int Value) {
  if (Value == Stored) return;
  Stored = Value;
  pageValid_ = metricsValid_ = false;
  update();
}

void TPrinterSpooler::SetPageLift(int Value) {
  if (Value == pageLift_) return;
  pageLift_ = Value;
  pageValid_ = metricsValid_ = false;
  update();
}

// With a page 210 millimetres wide shown 420 pixels wide, X = 100 gives 50. Without a laid-out
// preview the result is 0.
double TPrinterSpooler::PreviewXToMM(int X) {
  const int widthMM = metrics_ ? metrics_->WidthMM : 0;
  return previewWidth_ > 0 ? double(widthMM) * X / previewWidth_ : 0;
}

double TPrinterSpooler::PreviewYToMM(int Y) {
  const int heightMM = metrics_ ? metrics_->HeightMM : 0;
  return previewHeight_ > 0 ? std::round(double(heightMM) * Y / previewHeight_) : 0;
}

// Takes the printer's horizontal resolution, not the screen's, so text is measured in the units
// the cursor counts in; the preview shrinks it by scaling the painter.
TFont TPrinterSpooler::ItemFont(const std::string& Name, int Size, TFontStyles Style, TColor Color) const {
  TFont font{.Name = Name, .Style = Style, .Color = Color, .PixelsPerInch = resX_};
  font.SetSize(Size);
  return font;
}

// The item is fixed to the current page, cursor and font name. The cursor does not move; the
// closing measurement gives the caller the width and height to advance by.
void TPrinterSpooler::AddText(const std::string& Text, int Size, TColor Color, TFontStyles Style) {
  if (Size < 0) Size = 10;
  items_.push_back({currentPage_, cursorX_, cursorY_, Style, Color, fontName_, Size, Text});
  pageValid_ = false;
  if (!updating_) {
    ValuesChanged();
    update();
  }
  MeasureText(Text, Size, Style);
}

// The reference is good only until the next call, which may empty the list once 16 fonts are kept.
// The colour is always black here, so texts differing only in colour share an entry, while a
// change of the fixed mode calls for a new one.
TPrinterSpooler::TKeptMeasure& TPrinterSpooler::KeptMeasure(int Size, TFontStyles Style) {
  if (Size < 0) Size = 10;
  // A layout pass measures thousands of texts in a few fonts: their measures are kept.
  const TFont font = ItemFont(fontName_, Size, Style, clBlack);
  auto kept = std::find_if(measures_.begin(), measures_.end(), [&font](const TKeptMeasure& Kept) {
    return Kept.Font == font && Kept.Measure.Fixed() == TTextMeasure::FixedModeOn();
  });
  if (kept == measures_.end()) {
    if (measures_.size() >= 16) measures_.clear();
    kept = measures_.insert(measures_.end(), {font, TTextMeasure(font), nullptr});
  }
  return *kept;
}

void TPrinterSpooler::MeasureText(const std::string& Text, int Size, TFontStyles Style) {
  const TKeptMeasure& kept = KeptMeasure(Size, Style);
  lastTextWidth_ = kept.Measure.Width(QString::fromStdString(Text));
  lastTextHeight_ = kept.Measure.Height();
}

// The advances are built on first use and shared, so a caller's pointer outlives the emptying of
// the kept measures.
std::shared_ptr<TTextAdvances> TPrinterSpooler::TextAdvances(int Size, TFontStyles Style) {
  TKeptMeasure& kept = KeptMeasure(Size, Style);
  if (!kept.Advances) kept.Advances = std::make_shared<TTextAdvances>(kept.Measure);
  return kept.Advances;
}

// Counts up both the page total and the current page, so it expects the last page to be current,
// as it is after Clear and during a layout pass.
void TPrinterSpooler::NewPage() {
  ++pageCount_;
  ++currentPage_;
  if (AutoNewPage) cursorX_ = cursorY_ = 0;
  if (!OnNewPage || inNewPage_) return;
  // A handler that writes a page header calls AdvanceY, which could ask for another page; the flag
  // stops that from recursing.
  inNewPage_ = true;
  OnNewPage();
  inNewPage_ = false;
}

void TPrinterSpooler::AdvanceY(int Delta) {
  cursorY_ += Delta;
  // Reaching the bottom exactly does not break: with a height of 3000 the cursor may stand at
  // 3000, and 3001 starts a new page.
  if (AutoNewPage && !inNewPage_ && cursorY_ > PrintableHeight()) NewPage();
}

void TPrinterSpooler::SetFontName(const std::string& Name) { fontName_ = Name.empty() ? "Arial" : Name; }

void TPrinterSpooler::SetCurrentPage(int Page) {
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires.
  Page = std::clamp(Page, 1, std::max(1, pageCount_));
  if (Page == currentPage_) return;
  currentPage_ = Page;
  pageValid_ = false;
  update();
}

void TPrinterSpooler::Clear() {
  items_.clear();
  pageCount_ = currentPage_ = 1;
  pageValid_ = false;
  update();
}

void TPrinterSpooler::EndUpdate() {
  updating_ = false;
  pageValid_ = false;
  update();
}

// Unlike update, repaint draws at once; as the metrics are stale, that paint shows the old image
// and queues the layout.
void TPrinterSpooler::Refresh() {
  pageValid_ = metricsValid_ = false;
  repaint();
}

// Requests made during a pass are merged: three of them lead to one further run, not three.
void TPrinterSpooler::FireRequestParse() {
  if (!OnRequestParse) return;
  // The owner's pass may let the message loop run; a request made meanwhile runs after it.
  if (inParse_) {
    parseAgain_ = true;
    return;
  }
  inParse_ = true;
  do {
    parseAgain_ = false;
    OnRequestParse();
  } while (parseAgain_);
  inParse_ = false;
}

void TPrinterSpooler::RequestParse() {
  FireRequestParse();
  pageValid_ = metricsValid_ = false;
  update();
}

void TPrinterSpooler::ValuesChanged() {
  pageValid_ = false;
  if (!updating_ && OnValuesChanged) OnValuesChanged();
}

// Takes the smaller ratio so the whole page fits beside its shadow. A preview of 400 by 566 with a
// lift of 4 and a page of 4960 by 7016 gives min(0.0798, 0.0801) = 0.0798.
double TPrinterSpooler::MapScale() const {
  if (printerWidth_ < 1 || printerHeight_ < 1) return 0;
  const int width = std::max(1, previewWidth_ - pageLift_);
  const int height = std::max(1, previewHeight_ - pageLift_);
  return std::min(double(width) / printerWidth_, double(height) / printerHeight_);
}

void TPrinterSpooler::Layout() {
  // Keeps at least one pixel for the page, as the fit below divides by these differences.
  if (width() - pageLift_ < 1) resize(pageLift_ + 1, height());
  if (height() - pageLift_ < 1) resize(width(), pageLift_ + 1);
  const int oldResX = resX_, oldResY = resY_, oldWidth = printerWidth_, oldHeight = printerHeight_;
  metrics_ = printer_.Metrics();
  hasPrinter_ = metrics_.has_value();
  // Without a printer the page stays empty and nothing is laid out.
  const TPrinterMetrics metrics = metrics_.value_or(TPrinterMetrics{});
  resX_ = std::max(1, metrics.PixelsPerInchX);
  resY_ = std::max(1, metrics.PixelsPerInchY);
  // Evens out printers with unequal resolutions: at 1200 by 600 the ratio is 2, and the page width
  // is halved to keep its true shape.
  aspect_ = double(resX_) / resY_;
  printerWidth_ = metrics.PageWidth;
  printerHeight_ = metrics.PageHeight;
  if (hasPrinter_ && printerWidth_ > 0 && printerHeight_ > 0) {
    // These are the reductions each direction needs, and the larger one decides. A page of 4960 by
    // 7016 in 500 by 600 gives 9.92 and 11.69, so the height rules and the preview is about 424
    // wide.
    const double a = (printerWidth_ / aspect_) / (width() - pageLift_);
    const double b = double(printerHeight_) / (height() - pageLift_);
    scale_ = b >= a ? double(height() - pageLift_) / printerHeight_ : (width() - pageLift_) / (printerWidth_ / aspect_);
    previewWidth_ = static_cast<int>(printerWidth_ / aspect_ * scale_);
    previewHeight_ = static_cast<int>(printerHeight_ * scale_);
  } else {
    scale_ = 0;
    previewWidth_ = previewHeight_ = 0;
  }
  pageImage_ = QImage(std::max(1, previewWidth_), std::max(1, previewHeight_), QImage::Format_ARGB32_Premultiplied);
  if (oldResX != resX_ || oldResY != resY_ || oldWidth != printerWidth_ || oldHeight != printerHeight_) {
    // Read before printable_ is overwritten below, since the comparison that triggers the owner's
    // pass needs the former size.
    const int oldPrintableWidth = PrintableWidth(), oldPrintableHeight = PrintableHeight();
    const int ppmm = PixelsPerMM();
    printable_.Left = std::max(0, ppmm * storedLeft_);
    printable_.Top = std::max(0, ppmm * storedTop_);
    // Margins wider than the page leave an empty area, never one of negative size.
    printable_.Right = std::max(printable_.Left, std::min(printerWidth_, printerWidth_ - ppmm * storedRight_));
    printable_.Bottom = std::max(printable_.Top, std::min(printerHeight_, printerHeight_ - ppmm * storedBottom_));
    cursorX_ = cursorY_ = 0;
    if (hasPrinter_ && (PrintableWidth() != oldPrintableWidth || PrintableHeight() != oldPrintableHeight)) FireRequestParse();
  }
  ValuesChanged();
  metricsValid_ = true;
}

void TPrinterSpooler::RenderPreview() {
  if (updating_) return;
  if (!metricsValid_) Layout();
  // Set after Layout, because Layout clears this flag again through ValuesChanged.
  pageValid_ = true;
  // The page's surroundings stay see-through, so the control's background shows there.
  pageImage_.fill(Qt::transparent);
  if (previewWidth_ <= 0 || previewHeight_ <= 0) return;
  TCanvas canvas(&pageImage_);
  canvas.Pen.Style = TPenStyle::psClear;
  if (pageLift_ > 0) {
    canvas.Brush = {ShadowColor, TBrushStyle::bsSolid};
    canvas.Rectangle({pageLift_, pageLift_, previewWidth_, previewHeight_});
  }
  canvas.Brush = {clWhite, TBrushStyle::bsSolid};
  canvas.Pen = {clBlack, 1, TPenStyle::psSolid};
  canvas.Rectangle({0, 0, previewWidth_ - pageLift_, previewHeight_ - pageLift_});
  // Qt allows one active painter per image, so the canvas has to let go before the next painter
  // opens.
  canvas.Release();
  QPainter painter(&pageImage_);
  const double scale = MapScale();
  painter.scale(scale, scale);
  for (const TPrintItem& item : items_) {
    if (item.Page != currentPage_) continue;
    PaintText(painter, printable_.Left + item.X, printable_.Top + item.Y,
              ItemFont(item.FontName, item.Size, item.Style, item.Color), item.Text);
  }
}

const QImage& TPrinterSpooler::PageImage() {
  if (!pageValid_ || !metricsValid_) RenderPreview();
  return pageImage_;
}

// Returns false without a printer or when the job cannot be started. It prints the items as they
// stand, on the same offsets as the preview.
bool TPrinterSpooler::Print(const std::string& Title) {
  if (!metricsValid_) Layout();
  if (!hasPrinter_) return false;
  printer_.SetTitle(Title);
  printer_.SetCopies(Copies);
  if (printer_.Copies() == 0) printer_.SetCopies(1);
  if (!printer_.BeginDoc()) return false;
  for (int page = 1; page <= pageCount_; ++page) {
    // The document opens with its first page, so a new one is requested from the second on.
    if (page > 1) printer_.NewPage();
    for (const TPrintItem& item : items_) {
      if (item.Page != page) continue;
      printer_.TextOut(printable_.Left + item.X, printable_.Top + item.Y,
                       ItemFont(item.FontName, item.Size, item.Style, item.Color), item.Text);
    }
  }
  return printer_.EndDoc();
}

void TPrinterSpooler::paintEvent(QPaintEvent*) {
  if (updating_) return;
  if (!metricsValid_) {
    // The layout may run the owner's pass, which lets the message loop run: not inside a paint.
    // Until it has run, the control keeps showing the page it showed.
    if (!layoutQueued_) {
      // Keeps further paints from queuing more layouts while one is waiting. Passing this as the
      // context makes Qt drop the call if the widget is destroyed first.
      layoutQueued_ = true;
      QTimer::singleShot(0, this, [this] {
        layoutQueued_ = false;
        PageImage();
        update();
      });
    }
  }
  QPainter painter(this);
  painter.drawImage(0, 0, metricsValid_ ? PageImage() : pageImage_);
  if (guidesShown_) PaintGuides(painter);
}

}  // namespace qv
