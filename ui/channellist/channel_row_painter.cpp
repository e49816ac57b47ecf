/*
 * Paints rows one at a time into an off-screen bitmap, copies each to the viewport and fills the
 * area below the last row. A row gets its background first, then the elements of its variant in
 * their listed order, then edge lines and a focus frame. Elements share m_, the measures that
 * earlier ones leave for placing later ones, so their order in a variant matters. Painting also
 * writes to the box: its area colour, the editor's left edge and the row's cached logo bitmap.
 */
#include "ui/channellist/channel_row_painter.h"

#include "foundation/graphics/color_math.h"
#include "platform/gui/canvas_gradient.h"
#include "platform/gui/qt_color.h"
#include "ui/channellist/fit_text.h"
#include "ui/channellist/row_texts.h"

#include <algorithm>
#include <climits>

#include <QPainter>
#include <QPaintEvent>

namespace qv {
namespace {

// The mouse code has its own constant of this value: a press left of it toggles the check, so the
// two must change together.
constexpr int CheckBoxRoom = 46;
constexpr TColor GifBackground = 0x800080;
constexpr int CheckBoxSide = 13;

const char* FontOf(TRowElementKind kind) {
  switch (kind) {
    case TRowElementKind::PositionNumber:
    case TRowElementKind::ChannelNumber:
    case TRowElementKind::AlternateName:
    case TRowElementKind::KanumText:
    case TRowElementKind::AddressText: return "Trebuchet";
    case TRowElementKind::TimeZone: return "Arial Narrow";
    default: return "Arial";
  }
}

// Converts anew at each call; PNG logos and markers go through here whenever their row is painted.
QImage ImageOf(const TPixelBuffer& pixels) {
  TBitmap bitmap;
  bitmap.Assign(pixels);
  return bitmap.Image();
}

// A picture drawn on a new bitmap: a GIF's first frame on the GIF background, taller by
// extraRow, anything else on white (a new bitmap's colour).
void PictureToBitmap(const TExtPicture& picture, TBitmap& bitmap, int extraRow) {
  const TPixelBuffer& pixels = picture.Pixels();
  const bool gif = picture.GetGraphicKind() == TPictureKind::Gif;
  bitmap.SetPixelFormat(24);
  // A 60x30 GIF with extraRow 1 gives a 60x31 bitmap whose last row keeps the background colour.
  bitmap.SetSize(pixels.Width(), pixels.Height() + (gif ? extraRow : 0));
  QImage& image = bitmap.Image();
  image.fill(ToQColor(gif ? GifBackground : clWhite));
  QPainter painter(&image);
  painter.drawImage(0, 0, ImageOf(pixels));
}

}  // namespace

// The row must have a channel, and the bitmap must already have its final size, because width and
// height are read once here.
TChannelRowPainter::TChannelRowPainter(TChannelBox& box, TChannelRow& row, TBitmap& bitmap, bool focused)
    : box_(box),
      row_(row),
      bitmap_(bitmap),
      canvas_(bitmap.Canvas()),
      channel_(*row.Channel),
      focused_(focused),
      selected_(row.Selected),
      width_(bitmap.Width()),
      height_(bitmap.Height()) {}

// For the secondary texts: unselected rows blend the info colour with ColFade, selected rows take
// their colour unblended.
TColor TChannelRowPainter::Faded() const {
  return selected_ ? box_.ColInfoSelected : BlendColors(box_.ColInfo, box_.ColFade, 20);
}

void TChannelRowPainter::Paint() {
  PaintBackground();
  // paintEvent fills the area below the rows with this colour once the rows are done.
  box_.color_ = BlendColors(box_.ColRowStart, box_.ColRowEnd, 10);
  // Measures start afresh for each row; C is set before any element is placed, since positions may
  // depend on it.
  m_ = {};
  m_.C = box_.checkBoxes_ ? CheckBoxRoom : 0;
  // An unknown style leaves a row with just background and lines.
  if (const TRowVariant* variant = FindRowVariant(box_.styleType_)) {
    const auto& elements =
        box_.showPositionMarkers_ && !variant->WithNumbers.empty() ? variant->WithNumbers : variant->Elements;
    for (const TRowElement& element : elements) PaintElement(element);
  }
  canvas_.Pen = {box_.ColRowEnd, 1, TPenStyle::psSolid};
  canvas_.MoveTo(0, height_ - 1);
  canvas_.LineTo(width_, height_ - 1);
  canvas_.Pen.Color = box_.ColRowStart;
  canvas_.MoveTo(0, 0);
  canvas_.LineTo(width_, 0);
  // focused_ is the focus of the whole box, not of this row, so in a multi-selection every
  // selected row gets the frame.
  if (box_.ShowFocusRect && selected_ && focused_) {
    canvas_.Pen.Color = box_.ColInfoSelected;
    canvas_.Brush.Style = TBrushStyle::bsClear;
    canvas_.RoundRect({1, 1, width_ - 1, height_ - 1}, 2, 2);
  }
  canvas_.Release();
}

// Without check boxes a selected row tints both ends of the gradient; with them the fill is flat
// and the selection is a separate rounded frame.
void TChannelRowPainter::PaintBackground() {
  if (!box_.checkBoxes_) {
    const TColor from = selected_ ? BlendColors(box_.ColRowStart, box_.ColSelection, box_.SelectionPercent) : box_.ColRowStart;
    const TColor to = selected_ ? BlendColors(box_.ColRowEnd, box_.ColSelection, box_.SelectionPercent) : box_.ColRowEnd;
    DrawGradientRect(canvas_, {0, 0, width_, height_}, from, to, true);
    return;
  }
  // The list's own look of rows with check boxes: its colour, the focused selection colour
  // behind selected rows, and the box.
  canvas_.Brush = {BlendColors(box_.ColRowStart, box_.ColRowEnd, 10), TBrushStyle::bsSolid};
  canvas_.FillRect({0, 0, width_, height_});
  if (selected_) {
    canvas_.Brush.Color = box_.focusedSelectionColor_;
    canvas_.Pen = {box_.focusedSelectionBorderColor_, 1, TPenStyle::psSolid};
    const int r = box_.SelectionCurveRadius;
    // Starts at x = 42, so the check box stays outside the selection colour.
    canvas_.RoundRect({CheckBoxRoom - 4, 0, width_, height_}, r, r);
  }
  // In a 38 pixel row this gives top 12 and left 12 + 4 = 16.
  const int top = (height_ - CheckBoxSide) / 2, left = (CheckBoxRoom - 8 - CheckBoxSide) / 2 + 4;
  canvas_.Pen = {clGray, 1, TPenStyle::psSolid};
  canvas_.Brush = {clWhite, TBrushStyle::bsSolid};
  canvas_.Rectangle({left, top, left + CheckBoxSide, top + CheckBoxSide});
  if (row_.Checked) {
    canvas_.Pen = {clBlack, 2, TPenStyle::psSolid};
    canvas_.MoveTo(left + 3, top + 6);
    canvas_.LineTo(left + 5, top + 9);
    canvas_.LineTo(left + 10, top + 3);
  }
}

// Without its callback a channel number is empty, while a country shows the fixed text below in
// the row.
std::string TChannelRowPainter::ElementText(const TRowElement& element) const {
  switch (element.Kind) {
    case TRowElementKind::PositionNumber: return std::to_string(row_.Position);
    case TRowElementKind::ChannelNumber: {
      std::string number;
      if (box_.OnGetChannelNumber) box_.OnGetChannelNumber(channel_.ID, number);
      return number;
    }
    case TRowElementKind::DisplayName: return channel_.GetDisplayName();
    case TRowElementKind::AlternateName: return channel_.GetAlternateName();
    case TRowElementKind::ProviderText: return "(c) " + channel_.Provider;
    case TRowElementKind::WebText: return channel_.WebLink;
    case TRowElementKind::MailText: return channel_.EMail;
    case TRowElementKind::CountryName:
      return box_.OnGetCountryName ? box_.OnGetCountryName(channel_.Country) : "Country class unassigned";
    case TRowElementKind::TimeZone:
      return TimeZoneText(channel_.TimeShift);
    case TRowElementKind::KanumText: return channel_.GetKanumText();
    case TRowElementKind::AddressText: return channel_.Address;
    case TRowElementKind::EditorText: return channel_.EditText;
    default: return {};
  }
}

void TChannelRowPainter::PaintElement(const TRowElement& element) {
  // Resolved before the element is painted, so it can use only measures left by earlier elements.
  const int x = element.X.Value(m_), y = element.Y.Value(m_);
  using K = TRowElementKind;
  switch (element.Kind) {
    case K::Logo: PaintLogo(element, x, y); return;
    case K::SmallLogo: PaintSmallLogo(x, y); return;
    case K::Markers: PaintMarkers(x, y); return;
    default: break;
  }
  const std::string text = ElementText(element);
  switch (element.Kind) {
    case K::PositionNumber: {
      canvas_.Font.Name = FontOf(element.Kind);
      canvas_.Font.SetSize(element.Size);
      canvas_.Font.Style = 0;
      // Room for the widest position, not for this row's: with 3 digits of 8 pixels P is 24 in row
      // 7 as in row 120, so the columns line up.
      m_.P = canvas_.TextWidth("8") * box_.digitCount_;
      PaintText(element, x, y, text, selected_ ? box_.ColNumberSelected : box_.ColNumber, element.Bold);
      return;
    }
    case K::ChannelNumber: {
      canvas_.Font.Name = FontOf(element.Kind);
      canvas_.Font.SetSize(element.Size);
      canvas_.Font.Style = element.Bold ? fsBold : 0;
      // Measured on the longest number of the list, so N is the same in all rows.
      const int longest = canvas_.TextWidth(box_.longestNumberText_);
      // A longest number 40 pixels wide gives N = 45 with position markers and 8 without; in the
      // latter case no number is drawn and the element only sets measures.
      m_.N = box_.showPositionMarkers_ ? longest + 5 : longest / 5;
      m_.T = canvas_.TextHeight(text);
      if (box_.showPositionMarkers_ && !text.empty())
        PaintText(element, x, y, text, selected_ ? box_.ColNumberSelected : box_.ColNumber, element.Bold);
      return;
    }
    case K::DisplayName: PaintText(element, x, y, text, selected_ ? box_.ColNameSelected : box_.ColName, element.Bold); return;
    case K::AlternateName:
    case K::CountryName:
    case K::TimeZone: PaintText(element, x, y, text, selected_ ? box_.ColInfoSelected : box_.ColInfo, element.Bold); return;
    case K::KanumText:
    case K::AddressText: PaintText(element, x, y, text, selected_ ? box_.ColNumberSelected : box_.ColNumber, element.Bold); return;
    case K::EditorText:
      // PlaceEditor puts the inline editor at this x, so it covers the text painted here. Bold
      // marks a channel with a nonzero tag.
      box_.EditorLeft = x;
      PaintText(element, x, y, text, Faded(), channel_.EditTag != 0);
      return;
    default: PaintText(element, x, y, text, Faded(), element.Bold); return;
  }
}

void TChannelRowPainter::PaintText(const TRowElement& element, int x, int y, const std::string& text, TColor color,
                                   bool bold) {
  canvas_.Font.Name = FontOf(element.Kind);
  canvas_.Font.SetSize(element.Size);
  canvas_.Font.Style = bold ? fsBold : 0;
  canvas_.Font.Color = color;
  canvas_.Brush.Style = TBrushStyle::bsClear;
  int maxWidth = element.MaxWidth;
  if (maxWidth == EditorWidthLimit) maxWidth = box_.editor_ ? box_.editor_->width() : 0;
  // A time zone ignores the width limit of its element.
  if (element.Kind == TRowElementKind::TimeZone) maxWidth = INT_MAX;
  // In a row 300 wide, x = 100 leaves 200; a Cell of 120 cuts that to 120, a Cell of 0 does not.
  const int room = element.Cell > 0 ? std::min(width_ - x, element.Cell) : width_ - x;
  const std::string shown = maxWidth == NoWidthLimit ? text : FitText(canvas_, text, room, maxWidth);
  const TSize extent = canvas_.TextExtent(shown);
  // Keeps the tallest display name of the row, for elements placed after it.
  if (element.Kind == TRowElementKind::DisplayName) m_.H = std::max(m_.H, extent.cy);
  // Zero or less means centred: 16 pixel text in a 38 pixel row starts at 11. Horizontally this
  // holds for display names alone.
  if (y <= 0) y = (height_ - extent.cy) / 2;
  if (element.Kind == TRowElementKind::DisplayName && x <= 0) x = (width_ - extent.cx) / 2;
  canvas_.TextOut(x, y, shown);
}

void TChannelRowPainter::PaintLogo(const TRowElement& element, int x, int y) {
  const int boxWidth = element.Size == RowHeightLess2 ? height_ - 2 : element.Size;
  const TExtPicture* logo = channel_.Logo3.get();
  // An empty picture must stop here, as its size is used as a divisor below.
  if (logo && !logo->Pixels().Empty() && boxWidth > 0) {
    TBitmap picture;
    PictureToBitmap(*logo, picture, 1);
    const TPixelBuffer& pixels = logo->Pixels();
    // Keeps the proportions: a 60x30 logo in a box 36 wide becomes 18 high.
    const int boxHeight =
        static_cast<int>(boxWidth / (static_cast<double>(pixels.Width()) / static_cast<double>(pixels.Height())));
    if (x == RowCentre) x = (width_ - boxWidth) / 2;
    if (y == RowCentre) y = (height_ - boxHeight) / 2;
    canvas_.StretchMode = TStretchMode::smHalftone;
    canvas_.CopyRect({x, y, x + boxWidth, y + boxHeight}, picture, {0, 0, picture.Width(), picture.Height() - 1});
    canvas_.StretchMode = TStretchMode::smColorOnColor;
  }
  // Set even without a logo, so that texts placed by L line up across rows.
  m_.L = boxWidth;
}

void TChannelRowPainter::PaintSmallLogo(int x, int y) {
  // The texts after it start behind the small-logo column, in rows with and without a logo.
  if (box_.maxLogoWidth_ > 0) m_.L = std::max(CheckBoxRoom, box_.maxLogoWidth_);
  const TExtPicture* logo = channel_.Logo2.get();
  if (!logo || logo->Pixels().Empty()) return;
  const int width = logo->Pixels().Width(), height = logo->Pixels().Height();
  // A logo 20 wide lands at 13; one 60 wide would give -7 and is held at 2.
  const int centredInCheckRoom = std::clamp((CheckBoxRoom - width) / 2, 2, 40);
  const int top = y == RowCentre ? (height_ - height) / 2 : y;
  if (logo->GetGraphicKind() == TPictureKind::Png) {
    // Qt allows one active painter per image, so the canvas gives up the bitmap before QPainter
    // opens it. PNG logos ignore x and y and are centred.
    canvas_.Release();
    QPainter painter(&bitmap_.Image());
    painter.drawImage(centredInCheckRoom, (height_ - height) / 2, ImageOf(logo->Pixels()));
    return;
  }
  // Converted once per row and reused, so a replaced Logo2 does not show while this bitmap is
  // kept.
  if (!row_.LogoBitmap) {
    row_.LogoBitmap = std::make_unique<TBitmap>();
    PictureToBitmap(*logo, *row_.LogoBitmap, 0);
    row_.LogoBitmap->Transparent = true;
  }
  // A GIF is centred within the logo column: column 60, logo 40 and x = 5 give 15. With RowCentre
  // it is centred in the row but held between 2 and 40. Other kinds start at x or are centred in
  // the check box room.
  int left = x;
  if (logo->GetGraphicKind() == TPictureKind::Gif)
    left = x == RowCentre ? std::clamp((width_ - width) / 2, 2, 40) : (box_.maxLogoWidth_ - width) / 2 + x;
  else if (x == RowCentre)
    left = centredInCheckRoom;
  canvas_.Draw(left, top, *row_.LogoBitmap);
}

void TChannelRowPainter::PaintMarkers(int x, int y) {
  // Both pictures must be set, even though at most one is drawn.
  if (!box_.PartnerMarker || !box_.GroupMarker) return;
  const TExtPicture* marker = nullptr;
  // Looked up by ID, so the partner's own copies of channels count too. The partner's marker wins
  // over the group's.
  if (box_.partner_ && box_.partner_->ChannelList.IndexOf(channel_.ID) >= 0) marker = box_.PartnerMarker.get();
  else if (box_.OnGetChnInGrpCount && box_.OnGetChnInGrpCount(channel_.ID) > 0) marker = box_.GroupMarker.get();
  if (!marker || marker->Pixels().Empty()) return;
  if (y <= 0) y = (height_ - marker->Pixels().Height()) / 2;
  canvas_.Release();
  QPainter painter(&bitmap_.Image());
  painter.drawImage(x, y, ImageOf(marker->Pixels()));
}

void TChannelBox::PaintRow(int index, TBitmap& bitmap, int rowWidth) {
  bitmap.SetPixelFormat(24);
  // Must come before the painter is built, which reads the bitmap's size.
  bitmap.SetSize(rowWidth, rowHeight_);
  TChannelRowPainter(*this, rows_[static_cast<std::size_t>(index)], bitmap, hasFocus()).Paint();
}

void TChannelBox::paintEvent(QPaintEvent* event) {
  TCanvas canvas(viewport());
  const QRect area = event->rect();
  const int width = viewport()->width();
  TBitmap rowBitmap;
  // Starts at the first row touching the damaged area: top 10 with offset 100 and rows of 38 gives
  // 110 / 38 = row 2.
  for (int i = std::max(0, (area.top() + OffsetY()) / std::max(1, rowHeight_)); i < RowCount(); ++i) {
    const int top = RowTop(i);
    if (top > area.bottom()) break;
    PaintRow(i, rowBitmap, width);
    canvas.Draw(0, top, rowBitmap);
  }
  // With no rows nothing has set the colour during this paint, so it is worked out here.
  if (rows_.empty()) color_ = BlendColors(ColRowStart, ColRowEnd, 10);
  const int rowsEnd = RowCount() * rowHeight_ - OffsetY();
  canvas.Brush = {color_, TBrushStyle::bsSolid};
  if (rowsEnd < viewport()->height()) canvas.FillRect({0, std::max(0, rowsEnd), width, viewport()->height()});
  // Last, so the drag rectangle lies over rows and filling.
  PaintDragFrame(canvas);
}

}  // namespace qv
