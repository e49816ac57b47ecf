/*
 * Picks one of four picture lists for a tree's colour and font size and draws a list's check boxes
 * with the application's current style. The list's name is the only link between the two steps, so
 * a caller can take the pictures from another source. Drawing needs a running QApplication.
 */
#include "ui/controls/genre_state_images.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "foundation/graphics/color_math.h"

namespace qv {
namespace {

constexpr int DarkLightness = 20, BigFontSize = 13;

bool IsBig(TGenreImageList List) { return List == TGenreImageList::BigLight || List == TGenreImageList::BigDark; }
bool IsDark(TGenreImageList List) { return List == TGenreImageList::SmallDark || List == TGenreImageList::BigDark; }

QPixmap CheckPicture(QSize Size, int Box, QStyle::StateFlag Check, bool Dark) {
  QPixmap picture(Size);
  picture.fill(Qt::transparent);
  QStyleOptionButton option;
  // Centres the box: 16 in 26 by 20 starts at (5, 2), while 11 in 12 by 12 starts at (0, 0)
  // because the odd pixel is cut off.
  option.rect = QRect((Size.width() - Box) / 2, (Size.height() - Box) / 2, Box, Box);
  option.state = QStyle::State_Enabled | Check;
  option.palette = QApplication::palette();
  if (Dark) {
    // A palette made from a light button colour gives the box a frame that shows on dark ground.
    option.palette = QPalette(QColor(0xD0, 0xD0, 0xD0));
    option.palette.setColor(QPalette::Base, QColor(0x40, 0x40, 0x40));
    option.palette.setColor(QPalette::Text, QColor(0xF0, 0xF0, 0xF0));
    option.palette.setColor(QPalette::WindowText, QColor(0xF0, 0xF0, 0xF0));
  }
  QPainter painter(&picture);
  QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter);
  return picture;
}

}  // namespace

TGenreImageList GenreImageListFor(TColor TreeColor, int FontSize) {
  // Both limits belong to the lower side: a lightness of 20 is still dark, and a font size of 13
  // still takes the small pictures.
  const bool light = ColorToHLS(ColorToRGB(TreeColor)).L > DarkLightness;
  const bool big = FontSize > BigFontSize;
  if (light) return big ? TGenreImageList::BigLight : TGenreImageList::SmallLight;
  return big ? TGenreImageList::BigDark : TGenreImageList::SmallDark;
}

std::vector<QPixmap> DrawnGenreImages(TGenreImageList List) {
  const QSize size = IsBig(List) ? QSize(26, 20) : QSize(12, 12);
  const int box = IsBig(List) ? 16 : 11;
  const bool dark = IsDark(List);
  // Holds place 0 so that off, on and mixed fall on 1 to 3. It has the full size because
  // ShowGenreStates takes the icon size from the first picture.
  QPixmap unused(size);
  unused.fill(Qt::transparent);
  return {unused, CheckPicture(size, box, QStyle::State_Off, dark), CheckPicture(size, box, QStyle::State_On, dark),
          CheckPicture(size, box, QStyle::State_NoChange, dark)};
}

}  // namespace qv
