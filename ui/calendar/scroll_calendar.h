#pragma once
// A one-line date strip: day cells (or weeks of seven narrow cells) with the current day at a
// fixed place, gliding softly to a newly chosen date. Painting copies a window of an off-screen
// strip three control widths wide, built around the current date and shifted by the glide
// offset; the scroll thread paces the glide.
#include "foundation/base/int_list.h"
#include "foundation/graphics/color.h"
#include "platform/core/clock.h"
#include "platform/gui/font.h"
#include "platform/gui/notify_event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QWidget>

namespace qv {

class TBitmap;
class TCanvas;
class TScrollThread;

enum class TCalendarViewstyle { cvDays, cvWeek };
enum class TActiveCellDateType { acNoUse, acPositive, acInvert };

using TTimeChangedEvent = std::function<void(QObject* sender)>;
using TTimeRangeChangedEvent = std::function<void(QObject* sender)>;

// Sunday 1 to Saturday 7.
int DayOfWeek(TDateTime date);

class TScrollCalendar : public QWidget {
public:
  explicit TScrollCalendar(QWidget* parent = nullptr);
  ~TScrollCalendar() override;

  TTimeChangedEvent OnTimeChanged;
  TTimeRangeChangedEvent OnTimeRangeChanged;
  TNotifyEvent OnSizingChanged;
  TNotifyEvent OnViewStyleChanged;
  TNotifyEvent OnClick;

  TActiveCellDateType ActiveCellDateType() const { return activeCellDateType_; }
  void SetActiveCellDateType(TActiveCellDateType type);
  bool AllowScale() const { return allowScale_; }
  void SetAllowScale(bool on);
  bool AllowKlicking() const { return allowKlicking_; }
  void SetAllowKlicking(bool on) { allowKlicking_ = on; }
  TCalendarViewstyle CalendarViewstyle() const { return viewStyle_; }
  void SetCalendarViewstyle(TCalendarViewstyle style);

  // Background (the tick marks) and the strip around the cells.
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TColor ColorBorder() const { return colorBorder_; }
  void SetColorBorder(TColor color);
  TColor ColorCellWeek() const { return colorCellWeek_; }
  void SetColorCellWeek(TColor color);
  TColor ColorCellSunday() const { return colorCellSunday_; }
  void SetColorCellSunday(TColor color);
  TColor ColorCellOtherDays() const { return colorCellOtherDays_; }
  void SetColorCellOtherDays(TColor color);
  TColor ColorCellSaturday() const { return colorCellSaturday_; }
  void SetColorCellSaturday(TColor color);
  TColor ColorCellInactive1() const { return colorCellInactive1_; }
  void SetColorCellInactive1(TColor color);
  TColor ColorCellInactive2() const { return colorCellInactive2_; }
  void SetColorCellInactive2(TColor color);
  TColor ColorCellFocused1() const { return colorCellFocused1_; }
  void SetColorCellFocused1(TColor color);
  TColor ColorCellFocused2() const { return colorCellFocused2_; }
  void SetColorCellFocused2(TColor color);
  TColor ColorInactiveFont() const { return colorInactiveFont_; }
  void SetColorInactiveFont(TColor color);

  // The current day's left edge in the control; kept within 0..Width.
  int CurrentAdjust() const { return currentAdjust_; }
  void SetCurrentAdjust(int x);
  int CurrentDay() const { return currentDay_; }
  int CurrentMonth() const { return currentMonth_; }
  int CurrentYear() const { return currentYear_; }
  // Date formats by the platform's specifiers (FormatDateTime): "dd.mm.", "ddddd", ...
  const std::string& DateFormatDayView() const { return dateFormatDayView_; }
  void SetDateFormatDayView(const std::string& format);
  const std::string& DateFormatWeekView() const { return dateFormatWeekView_; }
  void SetDateFormatWeekView(const std::string& format);
  int DayNameSpace() const { return dayNameSpace_; }
  void SetDayNameSpace(int space);
  // Kept within 10..100.
  int DayCellWidth() const { return dayCellWidth_; }
  void SetDayCellWidth(int width);
  // Kept within 7..200 and raised to a multiple of 7.
  int WeekCellWid() const { return weekCellWid_; }
  void SetWeekCellWid(int width);
  bool ShowDayNames() const { return showDayNames_; }
  void SetShowDayNames(bool on);
  bool ShowMonth() const { return showMonth_; }
  void SetShowMonth(bool on);
  bool ShowYear() const { return showYear_; }
  void SetShowYear(bool on);
  // Kept within 1..1000.
  int TriggerSpeed() const { return triggerSpeed_; }
  void SetTriggerSpeed(int speed);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);

  TDateTime CurrentDate() const { return currentDate_; }
  TDateTime WeekStart() const { return weekStart_; }
  TDateTime WeekEnd() const { return weekEnd_; }
  int CellWidth() const { return cellWidth_; }
  double ScrollPos() const { return scrollPos_; }
  bool Gliding() const;

  void GoToDate(bool immediate, TDateTime date);
  void GoBack(bool immediate);
  void GoForward(bool immediate);
  void ClearActiveDates();
  void AddActiveDate(TDateTime date);
  void SetActiveDates(const TIntList& dates);

  // Applies "Key=value;" items (colours and the two cell widths). An item whose number is no
  // decimal integer is skipped and logged; the result is then false.
  bool ApplyStyleText(const std::string& text);

  // A click at x, as a left button press selects the day under it.
  void SelectDayAt(int x);
  // One glide step, as the scroll thread has the main thread run it.
  void ScrollStep();

  // The control's picture as it paints (a window of the strip).
  void PaintOn(TCanvas& canvas);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void Invalidate();
  void AdjustScale();
  void AddScroll(double delta);
  void SetCurrentDate(TDateTime date);
  void BuildStrip();
  void PaintStrip();
  void DrawDayCells(TCanvas& canvas, int x, int dayOffset);
  void DrawWeekCells(TCanvas& canvas, int x, int dayOffset);
  bool InactiveByMarks(TDateTime date) const;
  std::string FormatDate(TDateTime date, const std::string& format) const;
  void SetStripColor(TColor& field, TColor color);
  void UpdateCellWidth();

  TActiveCellDateType activeCellDateType_ = TActiveCellDateType::acNoUse;
  bool allowScale_ = true;
  bool allowKlicking_ = true;
  TCalendarViewstyle viewStyle_ = TCalendarViewstyle::cvDays;
  TColor color_ = clBtnFace;
  TColor colorBorder_ = clBlack;
  TColor colorCellWeek_ = 0xFFFFFF;
  TColor colorCellSunday_ = 0x96E0C7;
  TColor colorCellOtherDays_ = 0xBAD6E2;
  TColor colorCellSaturday_ = 0x84B3F2;
  TColor colorCellInactive1_ = 0x808080;
  TColor colorCellInactive2_ = 0x000000;
  TColor colorCellFocused1_ = 0x0000C6;
  TColor colorCellFocused2_ = 0x0000FF;
  TColor colorInactiveFont_ = 0x000000;
  int currentAdjust_ = 0;
  int currentDay_ = 0, currentMonth_ = 0, currentYear_ = 0;
  std::string dateFormatDayView_;
  std::string dateFormatWeekView_;
  int dayNameSpace_ = 0;
  int dayCellWidth_ = 20;
  int weekCellWid_ = 50;
  bool showDayNames_ = false;
  bool showMonth_ = false;
  bool showYear_ = false;
  int triggerSpeed_ = 20;
  TFont font_;

  TDateTime currentDate_ = 0;
  TDateTime weekStart_ = 0;
  TDateTime weekEnd_ = 0;
  int cellWidth_ = 20;
  double scrollPos_ = 0;
  std::unique_ptr<TBitmap> strip_;
  bool stripValid_ = false;
  int builtWidth_ = 0, builtHeight_ = 0;
  TIntList activeDates_;
  std::unique_ptr<TScrollThread> scrollThread_;
};

}  // namespace qv
