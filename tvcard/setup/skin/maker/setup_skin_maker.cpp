// qv_setup_skin_maker ZIP: draws the set-up program's skin (dialog background, the button
// looks in two sizes, an animated normal look) and packs it with its Skin.ini into ZIP.
// Everything here is drawn by this program.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <iostream>
#include <string>

#include "tvcard/setup/skin/bmp_bytes.h"
#include "tvcard/setup/skin/zip_writer.h"

namespace qv {
namespace {

const QColor Key(255, 0, 255);

constexpr char SkinIni[] =
    "[Dialog]\r\n"
    "ControlBackgroundColor=244 247 252\r\n"
    "ResizeButtons=false\r\n"
    "ButtonDrawFocusRect=true\r\n"
    "ButtonFocusRectOffsets=4,4,4,4\r\n"
    "FontName=MS Sans Serif\r\n"
    "FontSize=8\r\n"
    "FontBold=false\r\n"
    "FontItalic=false\r\n";

// A pale tile with a fine diagonal weave, seamless when repeated.
QImage Background() {
  constexpr int side = 32;
  QImage image(side, side, QImage::Format_RGB32);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const bool weave = (x + y) % 8 == 0 || (x - y + side) % 8 == 0;
      image.setPixelColor(x, y, weave ? QColor(214, 224, 238) : QColor(228, 235, 245));
    }
  }
  return image;
}

struct ButtonColours {
  QColor edge, top, bottom;
};

// A rounded face with a one-pixel edge on the key colour: the corners show the dialog.
QImage Button(int width, int height, const ButtonColours& colours, bool sunken) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Key);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, 0, height);
  gradient.setColorAt(0, sunken ? colours.bottom : colours.top);
  gradient.setColorAt(1, sunken ? colours.top : colours.bottom);
  painter.setPen(colours.edge);
  painter.setBrush(gradient);
  painter.drawRoundedRect(QRect(0, 0, width - 1, height - 1), 5, 5);
  painter.setPen(sunken ? colours.edge.lighter(130) : QColor(255, 255, 255, 160));
  painter.drawLine(5, 1, width - 6, 1);
  painter.end();
  return image;
}

void AddButtonSet(CZipEntries& entries, const std::string& set, int width, int height) {
  const ButtonColours normal{QColor(52, 86, 140), QColor(250, 252, 255), QColor(196, 212, 236)};
  const ButtonColours over{QColor(40, 96, 176), QColor(255, 255, 255), QColor(170, 206, 250)};
  const ButtonColours pushed{QColor(32, 64, 112), QColor(206, 220, 242), QColor(152, 178, 218)};
  const ButtonColours disabled{QColor(150, 158, 170), QColor(240, 240, 240), QColor(214, 216, 220)};
  const ButtonColours byDefault{QColor(24, 56, 120), QColor(240, 246, 255), QColor(176, 200, 240)};
  // Every look is a still image: an animated one would repaint every 25 ms for as long as it
  // shows, also while the dialog sits idle.
  entries.emplace_back(set + "Normal.bmp", BmpBytes(Button(width, height, normal, false)));
  entries.emplace_back(set + "Over.bmp", BmpBytes(Button(width, height, over, false)));
  entries.emplace_back(set + "Pushed.bmp", BmpBytes(Button(width, height, pushed, true)));
  entries.emplace_back(set + "Disabled.bmp", BmpBytes(Button(width, height, disabled, false)));
  entries.emplace_back(set + "Default.bmp", BmpBytes(Button(width, height, byDefault, false)));
}

}  // namespace
}  // namespace qv

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: qv_setup_skin_maker ZIP\n";
    return 2;
  }
  QGuiApplication application(argc, argv);
  qv::CZipEntries entries;
  entries.emplace_back("DialogBackground.bmp", qv::BmpBytes(qv::Background()));
  qv::AddButtonSet(entries, "Button_", 40, 24);
  qv::AddButtonSet(entries, "Large_Button_", 96, 24);
  entries.emplace_back("Skin.ini", qv::SkinIni);
  if (!qv::WriteZipArchive(argv[1], entries)) {
    std::cerr << "qv_setup_skin_maker: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
