// The reminder bar's rows (channel, time, date, title, short description) and its relation
// text with the speech.
#include <algorithm>
#include <cmath>
#include <functional>

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/channel.h"
#include "foundation/settings/user.h"
#include "foundation/time/format_date_time.h"
#include "platform/core/text.h"
#include "platform/gui/text_measure.h"
#include "recording/manager/recorders.h"
#include "recording/marks/rem.h"
#include "recording/remindbar/frm_remindbar.h"
#include "recording/remindbar/relation_text.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/transp_label.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/skin/gradient.h"
#include "ui/skin/skin_new.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr std::size_t NarrowNameLength = 9;
constexpr int RecorderIconSize = 24;

// The recorder icon of a row: a picture that hands its reminder to the recorders on a click.
class TRecorderIcon : public QLabel {
public:
  TRecorderIcon(QWidget* Parent, std::function<void()> Click) : QLabel(Parent), click_(std::move(Click)) {}

protected:
  // Reacts to the press, not the release, and leaves other mouse buttons without effect.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && click_) click_();
  }

private:
  std::function<void()> click_;
};

// The title of a row: a click announces its reminder, a double click shows it in detail.
class TTitleLink : public THyperlinkLabel {
public:
  using THyperlinkLabel::THyperlinkLabel;
  std::function<void()> OnDoubleClick;

protected:
  void mouseDoubleClickEvent(QMouseEvent*) override {
    if (OnDoubleClick) OnDoubleClick();
  }
};

// The recorder icon's picture: a red record dot on a dark ring.
const QPixmap& RecorderIconPicture() {
  // Drawn once, on the first call, and shared by the rows from then on. A QPixmap needs the
  // running GUI application, so this must not be called during static initialisation.
  static const QPixmap picture = [] {
    QPixmap pixmap(RecorderIconSize, RecorderIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
    painter.setBrush(QColor(0xD0, 0x20, 0x20));
    painter.drawEllipse(3, 3, RecorderIconSize - 6, RecorderIconSize - 6);
    return pixmap;
  }();
  return picture;
}

TFont MakeFont(const std::string& Name, int Size, TFontStyles Style, TColor Color) {
  TFont font;
  font.Name = Name;
  font.SetSize(Size);
  font.Style = Style;
  font.Color = Color;
  return font;
}

int TextWidth(const TFont& Font, const std::string& Text) { return TTextMeasure(Font).Width(QString::fromStdString(Text)); }

// Counts characters, not bytes, so an umlaut weighs as one. "Kanal 10" has 8 and stays in Verdana;
// a name of 10 or more gets the narrow face. Measuring and drawing both ask here, so that the
// column width fits the face used.
std::string ChannelFace(const std::string& Name) {
  return Utf8Length(Name) > NarrowNameLength ? "Arial Narrow" : "Verdana";
}

}  // namespace

// The row controls keep bare pointers to their reminders in their click handlers, so they have to
// be gone before those reminders are freed.
void TfrmRemindbar::FreeContent() {
  while (!createdControls_.empty()) {
    delete createdControls_.back();
    createdControls_.pop_back();
  }
}

// Works in two passes: the first measures the due reminders to find the column positions, the
// second creates the controls row by row while y moves down. PlaceBar runs before, because the
// columns depend on the bar's width, and again after, because the height is known only when the
// rows stand.
void TfrmRemindbar::BuildContent() {
  PlaceBar();
  const TDateTime now = UserClockNow();
  int y = 10;
  FreeContent();
  const bool canRemind = services_.Recorders && services_.Recorders->CanHandleRemind(-1);
  const TUser& settings = *services_.Settings;
  const TChSetup& channels = *services_.Channels;
  const TSkinNew* skin = WindowServices().Skin;
  const TColor textStd = skin ? skin->ColTextStd : clBlack;
  const TColor textSmall = skin ? skin->ColTextSmall : clBlack;
  const bool wide = width() > 1024;
  titleFontSize_ = wide ? 18 : 16;
  smallFontSize_ = wide ? 11 : 9;
  const std::string timeFormat = Text(114010010);
  const std::vector<const TRem*> due = DueList();

  const TFont title = MakeFont("Verdana", titleFontSize_, fsBold, textStd);
  // The icon column also appears when the user has set a program of their own, even if no recorder
  // can take a reminder.
  const bool withIcon = canRemind || !settings.ReminderProgram.empty();
  const int iconWidth = withIcon ? RecorderIconPicture().width() : 0;
  int channelWidth = 0, timeWidth = 0, titleWidth = 0;
  for (const TRem* rem : due) {
    if (!rem) continue;
    if (const TChannel* channel = channels.FindChannel(rem->Cast->ChannelId, 0)) {
      TFont font = title;
      font.Name = ChannelFace(channel->NameShort);
      channelWidth = std::max(channelWidth, TextWidth(font, channel->NameShort));
    }
    timeWidth = std::max(timeWidth, TextWidth(title, FormatDateTime(timeFormat, rem->Cast->Start)));
    titleWidth = std::max(titleWidth, TextWidth(title, rem->Cast->Title));
  }
  // With the 24-pixel icon the channel column starts at 44, without it at 10.
  const int channelX = withIcon ? 10 + iconWidth + 10 : 10;
  int timeX = channelX + channelWidth + 20;
  int titleX = timeX + timeWidth + 10;
  const int end = titleX + 10 + titleWidth;
  const int room = width() - grdLeft->width() - grdRight->width();
  // Spare width spreads the columns apart, at most 120 pixels of it. With the full 120 the time
  // moves right by 38 and the title by 77. The title's shift stays below the spare width, so the
  // widest title still ends inside the frame.
  if (room > end) {
    const int extra = std::min(room - end, 120);
    timeX += static_cast<int>(std::lround(extra * 0.32));
    titleX += static_cast<int>(std::lround(extra * 0.64));
  }

  // Each control has to pass through here: FreeContent deletes what is in the list, and a child
  // added to a window that is already visible stays hidden until it is shown.
  const auto keep = [this](QWidget* control) {
    createdControls_.push_back(control);
    control->show();
    return control;
  };
  const auto label = [&](const std::string& caption, const TFont& font, int left, int top) {
    auto* control = new TTranspLabel(pnl2);
    control->SetBackGroundAlphaValue(0);
    control->ShowAccelCharOfLabel = false;
    control->SetFont(font);
    control->SetCaption(caption);
    control->move(left, top);
    keep(control);
    return control;
  };

  bool first = true;
  for (const TRem* rem : due) {
    const TChannel* channel = rem ? channels.FindChannel(rem->Cast->ChannelId, 0) : nullptr;
    if (!channel) return;
    const TTVDat& cast = *rem->Cast;
    if (withIcon) {
      auto* icon = new TRecorderIcon(pnl2, [this, rem] { HandleRecorderRemindEvent(*rem); });
      icon->setPixmap(RecorderIconPicture());
      icon->resize(RecorderIconPicture().size());
      icon->setToolTip(QString::fromStdString(Text(114200051)));
      icon->move(10, y);
      keep(icon);
      // The first row is handed to the recorders without a click, unless the user chose to start
      // things by hand. Later rows wait for a click on their icon.
      if (first && !settings.ManualProgram && services_.Recorders) services_.Recorders->QueueRemindEvent(cast, -1, 0, false);
    }
    TFont channelFont = title;
    channelFont.Name = ChannelFace(channel->NameShort);
    TTranspLabel* channelLabel = label(channel->NameShort, channelFont, channelX, y);
    std::string number;
    // An empty number means that the channel has none, and the row then gets no number label.
    settings.GetChannelNumber(cast.ChannelId, number);
    if (!number.empty())
      label(number, MakeFont("Verdana", smallFontSize_ - 2, 0, textStd), channelX + 10, y + channelLabel->height() + 1);
    TTranspLabel* timeLabel = label(FormatDateTime(timeFormat, cast.Start), title, timeX, y);

    auto* link = new TTitleLink(pnl2);
    link->SetUseAsHyperlink(false);
    link->SetHyperlinkMouseOverFStyles(fsBold);
    TFont linkFont = title;
    if (skin) {
      link->SetHyperlinkColor(skin->ColURLStd);
      link->SetHyperlinkMouseOverColor(skin->ColURLHover);
      link->SetHyperlinkClickedColor(skin->ColURLPressed);
      linkFont.Color = skin->ColURLStd;
    }
    const int linkRoom = width() - titleX - grdRight->width();
    std::string text = cast.Title;
    // A title that is too wide first changes to the narrow face; the check after it measures again
    // with the face chosen here. With 500 pixels of room, a title still wider than 470 is
    // shortened until it takes at most 460 with its dots.
    if (linkRoom < TextWidth(linkFont, text)) linkFont.Name = "Arial Narrow";
    if (linkRoom - 30 < TextWidth(linkFont, text)) {
      // Cut by characters: a cut inside an umlaut's bytes would show a broken character.
      std::size_t characters = Utf8Length(text);
      // At least three characters give way to the three dots. A title of three or fewer becomes
      // the dots alone.
      characters = characters > 3 ? characters - 3 : 0;
      while (characters > 0 && linkRoom - 40 < TextWidth(linkFont, Utf8Left(text, characters) + "...")) --characters;
      text = Utf8Left(text, characters) + "...";
    }
    link->SetFont(linkFont);
    link->SetCaption(text);
    link->resize(TextWidth(linkFont, text) + 1, TTextMeasure(linkFont).Height());
    link->move(titleX, y);
    link->OnClick = [this, rem] { SendRemindDone(*rem); };
    link->OnDoubleClick = [this, rem] {
      if (services_.ShowDetail) services_.ShowDetail(*rem->Cast);
    };
    keep(link);

    // "gestern", "heute" and "morgen" for the days around today.
    const TDateTime day = std::floor(cast.Start), today = std::floor(now);
    // A TDateTime counts days, so its whole part is the date. At 00:10 a broadcast that began at
    // 23:50 lies 20 minutes back, yet its day is one less and it gets the word for yesterday.
    const std::string date = day == today       ? Text(114010041)
                             : day + 1 == today ? Text(114010040)
                             : day == today + 1 ? Text(114010042)
                                                : FormatDateTime("ddddd", cast.Start);
    TTranspLabel* dateLabel = label(date, MakeFont("Verdana", smallFontSize_ - 2, 0, textSmall), timeX, timeLabel->y() + timeLabel->height() + 3);
    // Centred under the time in a second step, since the label's width is known only once it has
    // its caption. A date wider than the time reaches out to the left of the column.
    dateLabel->move(timeX + (timeLabel->width() - dateLabel->width()) / 2, dateLabel->y());

    int descriptionHeight = 0;
    if (!cast.ShortDescription.empty()) {
      // At least 1, so that a very narrow bar does not give the measurement below a zero or
      // negative width.
      const int descriptionWidth = std::max(width() - titleX - grdRight->width() - 20, 1);
      TTranspLabel* description =
          label(cast.ShortDescription, MakeFont("Arial", smallFontSize_, fsBold, textSmall), titleX, y + link->height() + 3);
      description->SetAutoSize(false);
      description->SetWordWrap(true);
      const QFontMetrics metrics(ToQFont(description->Font()));
      // The rectangle's 10000 pixels of height leave the width as the limit that wraps the text;
      // the height that results is the label's and counts towards the row.
      descriptionHeight =
          metrics.boundingRect(QRect(0, 0, descriptionWidth, 10000), Qt::TextWordWrap, QString::fromStdString(cast.ShortDescription))
              .height();
      description->resize(descriptionWidth, descriptionHeight);
    }
    // The taller of description and date decides the row's height. A title of 28, a date of 14 and
    // a description of 40 pixels move the next row down by 28 + 40 + 12 = 80.
    y += std::max(descriptionHeight, dateLabel->height()) + link->height() + 12;
    first = false;
  }
  // PlaceBar reads this height, so it must be set before the call below.
  contentHeight_ = y + 10;
  PlaceBar();
  UpdateRelation();
}

// Serves both a fresh build and the later refreshes. With nothing due it returns early and the old
// caption stays.
void TfrmRemindbar::UpdateRelation() {
  const std::vector<const TRem*> due = DueList();
  if (due.empty() || !services_.Channels) return;
  const std::string relation = RelationText(due, UserClockNow(), [this](int Number) { return Text(Number); });
  labRelation->SetCaption(relation);
  LayoutButtons();
  // LayoutButtons has just set both positions compared here. A text that runs into the close
  // button gets the narrow face and then loses one size at a time, down to 5 at the least. The
  // layout runs again afterwards because the label's size has changed.
  if (labRelation->x() + labRelation->width() > btnClose->x()) {
    TFont font = labRelation->Font();
    font.Name = "Arial Narrow";
    labRelation->SetFont(font);
    while (labRelation->x() + labRelation->width() > btnClose->x() && font.Size() > 5) {
      font.SetSize(font.Size() - 1);
      labRelation->SetFont(font);
    }
    LayoutButtons();
  }
  // Handed over on every refresh; this method does not itself check whether the text was spoken
  // before or whether speech is wanted.
  Speak(SpeechText(due, relation, *services_.Channels, Text(114010010)));
}

}  // namespace qv
