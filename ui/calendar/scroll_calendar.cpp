/*
 * Shows a row of days or weeks cut from a prepared bitmap, the strip, which is three widget widths
 * wide, and lets it glide when the date changes. A new date rebuilds the strip around itself,
 * while scrollPos_ takes up the distance in pixels, so the picture seems unmoved at first. The
 * scroll thread then calls ScrollStep until scrollPos_ is 0 and suspends again. Changes of look
 * clear stripValid_, and the next paint builds the strip anew. One cell is one day in both views;
 * a week is seven cells side by side.
 */
#include "ui/calendar/scroll_calendar.h"

#include "foundation/base/str_to_int.h"
#include "foundation/graphics/color_math.h"
#include "foundation/support/log.h"
#include "foundation/time/date_time_utils.h"
#include "foundation/time/format_date_time.h"
#include "foundation/time/time_zone.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/canvas.h"
#include "platform/gui/canvas_gradient.h"
#include "ui/calendar/scroll_thread.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <QEvent>
#include <QMouseEvent>

namespace qv {
namespace {

// Pixels per step, in either direction.
constexpr int MaxGlideStep = 30;

int Trunc(double value) { return static_cast<int>(value); }

// The platform's German names and formats, as every date text of the program.
std::string ShortDayName(TDateTime date) { return FormatDateTime("ddd", date); }

}  // namespace

int DayOfWeek(TDateTime date) {
  // Day 0, 1899-12-30, was a Saturday.
  const int days = static_cast<int>(std::floor(date));
  // Gives 1 for Sunday to 7 for Saturday. Day 0 yields 13 % 7 + 1 = 7, day 1 yields 14 % 7 + 1 =
  // 1. The added 7 lifts the negative remainder of days before day 0: day -1 yields 12 % 7 + 1 =
  // 6, a Friday.
  return ((days % 7) + 7 + 6) % 7 + 1;
}

TScrollCalendar::TScrollCalendar(QWidget* parent)
    : QWidget(parent), strip_(std::make_unique<TBitmap>(0, 0, 24)), scrollThread_(std::make_unique<TScrollThread>()) {
  scrollThread_->OnStep = [this](TScrollThread&) { ScrollStep(); };
  // Suspended before it starts, so no step runs until AddScroll resumes the thread.
  scrollThread_->Suspend();
  scrollThread_->Start();
  currentAdjust_ = width() / 2;
  dateFormatDayView_ = dateFormatWeekView_ = "ddddd";
  currentDate_ = weekStart_ = weekEnd_ = ConvertUtcToLocal(NowUtc());
  AdjustScale();
  const TDateParts parts = DecodeDate(currentDate_);
  currentYear_ = parts.Year;
  currentMonth_ = parts.Month;
  currentDay_ = parts.Day;
}

TScrollCalendar::~TScrollCalendar() {
  // A step still queued for the main thread finds no handler.
  scrollThread_->OnStep = nullptr;
  scrollThread_.reset();
}

// Only marks the strip: several setters in a row cost one rebuild, at the next paint.
void TScrollCalendar::Invalidate() {
  stripValid_ = false;
  update();
}

void TScrollCalendar::SetStripColor(TColor& field, TColor color) {
  if (field == color) return;
  field = color;
  Invalidate();
}

void TScrollCalendar::SetColor(TColor color) { SetStripColor(color_, color); }
void TScrollCalendar::SetColorBorder(TColor color) { SetStripColor(colorBorder_, color); }
void TScrollCalendar::SetColorCellWeek(TColor color) { SetStripColor(colorCellWeek_, color); }
void TScrollCalendar::SetColorCellSunday(TColor color) { SetStripColor(colorCellSunday_, color); }
void TScrollCalendar::SetColorCellOtherDays(TColor color) { SetStripColor(colorCellOtherDays_, color); }
void TScrollCalendar::SetColorCellSaturday(TColor color) { SetStripColor(colorCellSaturday_, color); }
void TScrollCalendar::SetColorCellInactive1(TColor color) { SetStripColor(colorCellInactive1_, color); }
void TScrollCalendar::SetColorCellInactive2(TColor color) { SetStripColor(colorCellInactive2_, color); }
void TScrollCalendar::SetColorCellFocused1(TColor color) { SetStripColor(colorCellFocused1_, color); }
void TScrollCalendar::SetColorCellFocused2(TColor color) { SetStripColor(colorCellFocused2_, color); }
void TScrollCalendar::SetColorInactiveFont(TColor color) { SetStripColor(colorInactiveFont_, color); }

void TScrollCalendar::SetActiveCellDateType(TActiveCellDateType type) {
  if (type == activeCellDateType_) return;
  activeCellDateType_ = type;
  Invalidate();
}

void TScrollCalendar::SetShowDayNames(bool on) {
  if (on == showDayNames_) return;
  showDayNames_ = on;
  Invalidate();
}

void TScrollCalendar::SetShowMonth(bool on) {
  if (on == showMonth_) return;
  showMonth_ = on;
  Invalidate();
}

void TScrollCalendar::SetShowYear(bool on) {
  if (on == showYear_) return;
  showYear_ = on;
  Invalidate();
}

void TScrollCalendar::SetDayNameSpace(int space) {
  if (space == dayNameSpace_) return;
  dayNameSpace_ = space;
  Invalidate();
}

void TScrollCalendar::SetDateFormatDayView(const std::string& format) {
  if (format == dateFormatDayView_) return;
  dateFormatDayView_ = format;
  Invalidate();
}

void TScrollCalendar::SetDateFormatWeekView(const std::string& format) {
  if (format == dateFormatWeekView_) return;
  dateFormatWeekView_ = format;
  Invalidate();
}

void TScrollCalendar::UpdateCellWidth() {
  // A day's share of the week's width. The rounding matters after AdjustScale, which may store a
  // width that is no multiple of 7.
  cellWidth_ = viewStyle_ == TCalendarViewstyle::cvDays ? dayCellWidth_ : static_cast<int>(std::lround(weekCellWid_ / 7.0));
}

void TScrollCalendar::SetDayCellWidth(int width) {
  width = std::clamp(width, 10, 100);
  if (width == dayCellWidth_) return;
  dayCellWidth_ = width;
  UpdateCellWidth();
  Invalidate();
}

void TScrollCalendar::SetWeekCellWid(int width) {
  width = std::clamp(width, 7, 200);
  // Rounds up to a multiple of 7 so that each day gets whole pixels: 100 becomes 105, 15 per day.
  // The limit of 200 thus ends as 203.
  width = (width + 6) / 7 * 7;
  if (width == weekCellWid_) return;
  weekCellWid_ = width;
  UpdateCellWidth();
  Invalidate();
}

// The x at which the left edge of the current day's cell rests once gliding is over.
void TScrollCalendar::SetCurrentAdjust(int x) {
  x = std::clamp(x, 0, width());
  if (x == currentAdjust_) return;
  currentAdjust_ = x;
  Invalidate();
}

// ScrollStep divides by this value, so it must not be 0; a larger one makes the glide slower.
void TScrollCalendar::SetTriggerSpeed(int speed) { triggerSpeed_ = std::clamp(speed, 1, 1000); }

void TScrollCalendar::SetAllowScale(bool on) {
  if (on == allowScale_) return;
  allowScale_ = on;
  AdjustScale();
}

void TScrollCalendar::SetFont(const TFont& font) {
  font_ = font;
  AdjustScale();
}

void TScrollCalendar::SetCalendarViewstyle(TCalendarViewstyle style) {
  if (style == viewStyle_) return;
  viewStyle_ = style;
  // Before the events, so that handlers find the cell width of the new view. The time events fire
  // too, although the date itself stays.
  UpdateCellWidth();
  Invalidate();
  if (OnTimeChanged) OnTimeChanged(this);
  if (OnTimeRangeChanged) OnTimeRangeChanged(this);
  if (OnViewStyleChanged) OnViewStyleChanged(this);
}

// Makes room for the font and only ever enlarges. With a text height of 13 and "22.22" 30 wide,
// the widget gets at least 30 in height, a day cell 40 and a week 90, which is 13 per day after
// rounding. Does nothing while scaling is off, so switching it off keeps the sizes reached.
void TScrollCalendar::AdjustScale() {
  if (!allowScale_) return;
  QImage scratch(1, 1, QImage::Format_RGB32);
  TCanvas canvas(&scratch);
  canvas.Font = font_;
  const int h = canvas.TextHeight("E");
  const int w = canvas.TextWidth("22.22");
  if (2 * h + 4 > height()) resize(width(), 2 * h + 4);
  // Written without the setters' limits: the font decides.
  if (w + 10 > dayCellWidth_) dayCellWidth_ = w + 10;
  if (3 * w > weekCellWid_) weekCellWid_ = 3 * w;
  UpdateCellWidth();
  if (OnSizingChanged) OnSizingChanged(this);
  Invalidate();
}

bool TScrollCalendar::Gliding() const { return !scrollThread_->Suspended(); }

void TScrollCalendar::AddScroll(double delta) {
  // Adds to a glide still under way. At two widths the view has just left the strip, so more
  // distance would show nothing new.
  scrollPos_ = std::clamp(scrollPos_ + delta, -2.0 * width(), 2.0 * width());
  // Resumes for a delta of 0 as well; if nothing is left to glide, the first step suspends the
  // thread again.
  scrollThread_->Resume();
}

// Each step takes a fraction of what is left, so the glide slows down towards its end. With 200
// pixels left and a trigger speed of 10 the steps are 20, 18 and so on. Below 10 pixels the
// minimum of 1 takes over; without it the rest would shrink ever more slowly.
void TScrollCalendar::ScrollStep() {
  double step = scrollPos_ / triggerSpeed_;
  if (step > MaxGlideStep) step = MaxGlideStep;
  else if (step < -MaxGlideStep) step = -MaxGlideStep;
  else if (step > 0 && step < 1) step = 1;
  else if (step < 0 && step > -1) step = -1;
  scrollPos_ -= step;
  // Less than a pixel cannot be seen, so the rest is dropped and the thread comes to a halt.
  if (scrollPos_ > -1 && scrollPos_ < 1) {
    scrollPos_ = 0;
    scrollThread_->Suspend();
  }
  PaintStrip();
}

void TScrollCalendar::SetCurrentDate(TDateTime date) {
  currentDate_ = date;
  const TDateParts parts = DecodeDate(date);
  currentYear_ = parts.Year;
  currentMonth_ = parts.Month;
  currentDay_ = parts.Day;
  // The Sunday on or before the date: a Wednesday is day 4, so three days are taken off. The time
  // of day is kept.
  const TDateTime start = date - DayOfWeek(date) + 1;
  const bool weekChanged = start != weekStart_;
  weekStart_ = start;
  weekEnd_ = start + 6;
  stripValid_ = false;
  // A hidden widget builds its strip later, when it is painted.
  if (isVisible()) PaintStrip();
  // The events come last, so handlers read the new date and week.
  if (OnTimeChanged) OnTimeChanged(this);
  if (weekChanged && OnTimeRangeChanged) OnTimeRangeChanged(this);
}

// Ignores invalid dates. With immediate set no distance is added, but a glide already running goes
// on.
void TScrollCalendar::GoToDate(bool immediate, TDateTime date) {
  if (std::trunc(date) == currentDate_ || !DateIsValid(date)) return;
  // Must come before SetCurrentDate, as the distance is counted from the old date. Three days
  // ahead with cells 40 wide gives -120: in the new strip the target cell then appears 120 pixels
  // right of its resting place, just where it stood before. Whole days are compared, so the time
  // of day adds no pixels.
  AddScroll(immediate ? 0 : (std::trunc(currentDate_) - std::trunc(date)) * cellWidth_);
  SetCurrentDate(date);
}

void TScrollCalendar::GoBack(bool immediate) {
  GoToDate(immediate, currentDate_ - (viewStyle_ == TCalendarViewstyle::cvDays ? 1 : 7));
}

void TScrollCalendar::GoForward(bool immediate) {
  GoToDate(immediate, currentDate_ + (viewStyle_ == TCalendarViewstyle::cvDays ? 1 : 7));
}

void TScrollCalendar::SelectDayAt(int x) {
  // Undoes the present scroll offset, so a click during a glide picks the day that is seen under
  // the mouse.
  const int d = x + Trunc(scrollPos_) - currentAdjust_;
  // Rounds down, not towards zero: with the current cell starting at 100 and cells 40 wide, a
  // click at 90 gives d = -10 and k = -1, the day before. Plain integer division would give 0, the
  // current day.
  const int k = static_cast<int>(std::floor(static_cast<double>(d) / cellWidth_));
  AddScroll(-k * cellWidth_);
  const TDateTime day = IncDateYMD(0, 0, k, currentDate_);
  if (day != currentDate_) SetCurrentDate(day);
}

void TScrollCalendar::ClearActiveDates() { activeDates_.Clear(); }

void TScrollCalendar::AddActiveDate(TDateTime date) {
  // Stored as a whole day number, the form in which InactiveByMarks looks it up.
  activeDates_.Add(Trunc(date));
  if (activeCellDateType_ != TActiveCellDateType::acNoUse) Invalidate();
}

void TScrollCalendar::SetActiveDates(const TIntList& dates) {
  activeDates_.Assign(dates, iloCopy);
  if (activeCellDateType_ != TActiveCellDateType::acNoUse) Invalidate();
}

bool TScrollCalendar::InactiveByMarks(TDateTime date) const {
  if (activeCellDateType_ == TActiveCellDateType::acNoUse) return false;
  const bool marked = activeDates_.IndexOf(Trunc(date)) >= 0;
  // With acPositive the marked days are the active ones; otherwise the marks name the inactive
  // ones.
  return activeCellDateType_ == TActiveCellDateType::acPositive ? !marked : marked;
}

std::string TScrollCalendar::FormatDate(TDateTime date, const std::string& format) const {
  return FormatDateTime(format, date);
}

// Reads items of the form "key=value;" in any order. Items without "=" and unknown keys are passed
// over and do not change the result; false means that a width could not be read. Keys are compared
// with upper and lower case kept apart.
bool TScrollCalendar::ApplyStyleText(const std::string& text) {
  struct TColorKey {
    const char* key;
    TColor TScrollCalendar::*field;
  };
  static constexpr TColorKey colorKeys[] = {
      {"Backgrnd=", &TScrollCalendar::color_},           {"Border=", &TScrollCalendar::colorBorder_},
      {"Week=", &TScrollCalendar::colorCellWeek_},       {"Sunday=", &TScrollCalendar::colorCellSunday_},
      {"Other=", &TScrollCalendar::colorCellOtherDays_}, {"Saturday=", &TScrollCalendar::colorCellSaturday_},
      {"Focused1=", &TScrollCalendar::colorCellFocused1_}, {"Focused2=", &TScrollCalendar::colorCellFocused2_},
      {"Inact1=", &TScrollCalendar::colorCellInactive1_}, {"Inact2=", &TScrollCalendar::colorCellInactive2_},
      {"InactFont=", &TScrollCalendar::colorInactiveFont_}};
  bool allRead = true;
  std::string_view rest = text;
  while (!rest.empty()) {
    // If only blanks are left, the search finds nothing and the minimum with the size empties the
    // rest, which ends the loop.
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    // A last item without its ";" runs to the end of the text.
    const std::size_t end = rest.find(';');
    const std::string_view item = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view value = item.substr(equals + 1);
    for (const TColorKey& key : colorKeys)
      if (item.starts_with(key.key)) this->*key.field = ParseColorText(value);
    const bool dayWidth = item.starts_with("DayWid="), weekWidth = item.starts_with("WeekWid=");
    if (!dayWidth && !weekWidth) continue;
    try {
      const int number = StrToInt(value);
      // Number forms that StrToInt accepts but that hold other characters count as unreadable too.
      if (value.find_first_not_of(" +-0123456789") != std::string_view::npos) throw std::invalid_argument("not decimal");
      if (dayWidth) SetDayCellWidth(number);
      else SetWeekCellWid(number);
    } catch (const std::invalid_argument&) {
      WriteLog(0, "Calendar style: '" + std::string(item) + "' is not a valid width, skipped");
      allRead = false;
    }
  }
  return allRead;
}

void TScrollCalendar::DrawDayCells(TCanvas& canvas, int x, int dayOffset) {
  const int stripWidth = strip_->Width(), h = height();
  const int textHeight = canvas.TextHeight("2");
  // Cell 0 is the current day, and dayOffset the negative number of the leftmost cell. The loop
  // ends before a cell that would cross the strip's right edge.
  for (int i = dayOffset; x < stripWidth - cellWidth_; ++i, x += cellWidth_) {
    const TDateTime date = IncDateYMD(0, 0, i, currentDate_);
    const int dow = DayOfWeek(date);
    // From here on the later choice wins: weekday, current day, inactive by marks, widget
    // disabled. A current day that is inactive by marks keeps its focused colour at the top, so it
    // can still be found.
    TColor top = dow == 1 ? colorCellSunday_ : dow == 7 ? colorCellSaturday_ : colorCellOtherDays_;
    TColor bottom = colorCellWeek_;
    canvas.Font.Color = clBlack;
    if (i == 0) {
      canvas.Font.Color = clWhite;
      top = colorCellFocused1_;
      bottom = colorCellFocused2_;
    }
    if (InactiveByMarks(date)) {
      top = i == 0 ? colorCellFocused1_ : colorCellInactive1_;
      bottom = colorCellInactive2_;
      canvas.Font.Color = colorInactiveFont_;
    }
    if (!isEnabled()) {
      top = colorCellInactive1_;
      bottom = colorCellInactive2_;
      canvas.Font.Color = colorInactiveFont_;
    }
    // Ends 2 pixels short of the cell's width, which leaves a line of background between days.
    DrawGradient(canvas, x, 5, x + cellWidth_ - 2, h - 6, top, bottom, false);
    const int centre = x + cellWidth_ / 2;
    canvas.TextAlign = TA_CENTER;
    if (showDayNames_) {
      canvas.TextOut(centre, 3 + dayNameSpace_, ShortDayName(date));
      canvas.TextOut(centre, h - 6 - textHeight + 2, FormatDate(date, dateFormatDayView_));
    } else {
      // Without a name above it, the date moves to the middle of the height.
      canvas.TextOut(centre, Trunc((h - 6 - textHeight) / 2.0) + 3, FormatDate(date, dateFormatDayView_));
    }
  }
}

void TScrollCalendar::DrawWeekCells(TCanvas& canvas, int x, int dayOffset) {
  const int stripWidth = strip_->Width(), h = height();
  const int textHeight = canvas.TextHeight("2");
  // Unlike in the day view, a cell may cross the right edge, so the band of days has no hole
  // there.
  for (int i = dayOffset; x < stripWidth; ++i, x += cellWidth_) {
    const TDateTime date = IncDateYMD(0, 0, i, currentDate_);
    // By whole days: the week's bounds carry the current date's time of day.
    const bool inCurrentWeek = date >= std::trunc(weekStart_) && date <= std::trunc(weekEnd_);
    TColor top = colorCellOtherDays_, bottom = clWhite;
    canvas.Font.Color = clBlack;
    if (inCurrentWeek) {
      canvas.Font.Color = clWhite;
      top = colorCellFocused1_;
      bottom = colorCellFocused2_;
    }
    if (InactiveByMarks(date)) {
      top = inCurrentWeek ? colorCellFocused1_ : colorCellInactive1_;
      bottom = colorCellInactive2_;
    }
    if (!isEnabled()) {
      top = colorCellInactive1_;
      bottom = colorCellInactive2_;
      canvas.Font.Color = colorInactiveFont_;
    }
    const bool saturday = DayOfWeek(date) == 7;
    // Only Saturday leaves a gap, so the seven cells of a week join into one block.
    DrawGradient(canvas, x, 5, x + cellWidth_ - (saturday ? 2 : 0), h - 6, top, bottom, false);
    // The text waits for the week's last cell, because a later cell's gradient would paint over
    // it. It starts in Sunday's cell, six cells back, with the first day at the top left and the
    // last at the bottom right. The colour of the text is the one chosen for Saturday.
    if (!saturday) continue;
    const TDateTime sunday = date - 6;
    canvas.TextAlign = TA_LEFT;
    canvas.TextOut(x - 6 * cellWidth_ + 4, 3 + dayNameSpace_,
                   ShortDayName(sunday) + " " + FormatDate(sunday, dateFormatWeekView_));
    canvas.TextAlign = TA_RIGHT;
    canvas.TextOut(x + cellWidth_ - 5, h - 6 - textHeight + 2,
                   "- " + ShortDayName(date) + " " + FormatDate(date, dateFormatWeekView_));
  }
}

void TScrollCalendar::BuildStrip() {
  const int w = width(), h = height();
  // The size is kept so that PaintOn can tell when the widget has outgrown the strip.
  builtWidth_ = w;
  builtHeight_ = h;
  strip_ = std::make_unique<TBitmap>(3 * w, h, 24);
  TCanvas& canvas = strip_->Canvas();
  const TColor background = isEnabled() ? colorBorder_ : colorCellInactive2_;
  canvas.Brush = {background, TBrushStyle::bsSolid};
  canvas.Pen = {background, 1, TPenStyle::psSolid};
  canvas.FillRect({0, 0, 3 * w, h});

  // From the current day's cell leftwards to the strip's left edge.
  int x = currentAdjust_ + w, i = 0;
  // With a width of 300, the resting place at 150 and cells 40 wide, x runs from 450 in 12 steps
  // to -30 and i ends at -12. The first cell thus covers the left edge. cellWidth_ must be above
  // 0, or the loop would not end.
  while (x > 0) {
    x -= cellWidth_;
    --i;
  }
  canvas.Font = font_;
  canvas.Brush.Style = TBrushStyle::bsClear;
  if (viewStyle_ == TCalendarViewstyle::cvDays) DrawDayCells(canvas, x, i);
  else DrawWeekCells(canvas, x, i);

  // Compares the resolved colours, since two different colour constants can look the same and the
  // marks would then not show.
  if (ColorToRGB(color_) != ColorToRGB(colorBorder_)) {
    canvas.Pen = {color_, 1, TPenStyle::psSolid};
    // Strokes in two of every three columns, near the top and the bottom edge, form two dashed
    // lines.
    for (int c = 0; c <= 3 * w; c += 3) {
      for (int column : {c, c + 1}) {
        canvas.MoveTo(column, 1);
        canvas.LineTo(column, 3);
        canvas.MoveTo(column, h - 2);
        canvas.LineTo(column, h - 4);
      }
    }
  }
  strip_->Dormant();
  stripValid_ = true;
}

void TScrollCalendar::PaintStrip() {
  // Builds at once, so the paint that follows only has to copy.
  if (!stripValid_) BuildStrip();
  update();
}

void TScrollCalendar::PaintOn(TCanvas& canvas) {
  // While the widget is being resized, a width within 50 pixels of the built one keeps the strip:
  // built at 400, it serves from 350 to 450. A new height needs new cells at once.
  if (builtWidth_ < width() - 50 || builtWidth_ > width() + 50 || builtHeight_ != height()) stripValid_ = false;
  if (!stripValid_) BuildStrip();
  const int w = width(), h = height();
  // At rest the middle third is shown. With a width of 300 and scrollPos_ at -120 the view starts
  // at 180.
  const int left = w + Trunc(scrollPos_);
  const TRect source{std::max(0, left), 0, std::min(strip_->Width(), left + w), std::min(strip_->Height(), h)};
  // At the far left limit of the scroll the view lies wholly outside the strip and nothing is
  // copied.
  if (source.Right > source.Left) canvas.CopyRect({0, 0, w, h}, *strip_, source);
}

void TScrollCalendar::paintEvent(QPaintEvent*) {
  TCanvas canvas(this);
  PaintOn(canvas);
}

void TScrollCalendar::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && isEnabled() && allowKlicking_) SelectDayAt(event->position().toPoint().x());
}

void TScrollCalendar::mouseReleaseEvent(QMouseEvent* event) {
  // Runs on release, so a handler finds the date already changed by the press. It also runs when
  // allowKlicking_ is off.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick(this);
}

void TScrollCalendar::changeEvent(QEvent* event) {
  // The disabled colours are painted into the strip, so a plain repaint would show the old ones.
  if (event->type() == QEvent::EnabledChange) Invalidate();
  QWidget::changeEvent(event);
}

}  // namespace qv
