// The lines of a description are those a search over measured starts finds: the same breaks,
// character for character, in the real fonts at the preview's and a printer's resolution.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QString>

#include "options/print/printer_spooler.h"
#include "options/print/wrap_line.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/print/recording_printer.h"

namespace qv {
namespace {

// The breaking rule with every start it needs measured: the longest start narrower than the
// line by a search from an estimate, cut after its first CR, else after its last blank.
std::string MeasuredWrapLine(TPrinterSpooler& Spooler, int Width, std::string& S, int Size) {
  if (S.empty()) return {};
  Width = std::max(1, Width);
  const QString text = QString::fromStdString(S);
  const int length = static_cast<int>(text.size());
  auto widthOf = [&](int n) {
    Spooler.MeasureText(text.left(n).toStdString(), Size, 0);
    return Spooler.LastTextWidth();
  };
  Spooler.MeasureText("Ä ", Size, 0);
  int fits = 0, beyond = std::min(length + 1, std::max(1, Width / std::max(1, Spooler.LastTextWidth())));
  while (beyond <= length && widthOf(beyond) < Width) {
    fits = beyond;
    beyond = std::min(length + 1, beyond * 2);
  }
  while (beyond - fits > 1) {
    const int middle = (fits + beyond) / 2;
    if (widthOf(middle) < Width) {
      fits = middle;
    } else {
      beyond = middle;
    }
  }
  int n = std::clamp(fits, 1, length);
  const QString head = text.left(n);
  if (const qsizetype cr = head.indexOf(QChar('\r')); cr >= 0) {
    n = static_cast<int>(cr) + 1;
  } else if (const qsizetype blank = head.lastIndexOf(QChar(' ')); n < length && blank >= 0) {
    n = static_cast<int>(blank) + 1;
  }
  QString rest = text.mid(n);
  if (rest.startsWith(QChar(' '))) rest.remove(0, 1);
  S = rest.toStdString();
  return text.left(n).toStdString();
}

template <class TWrap>
std::vector<std::string> Lines(TWrap Wrap, TPrinterSpooler& Spooler, std::string Text, int Width, int Size) {
  std::vector<std::string> lines;
  while (!Text.empty()) lines.push_back(Wrap(Spooler, Width, Text, Size));
  return lines;
}

// Texts with kerned pairs, ligatures, umlauts, typographic marks, CRs, runs of blanks, words
// longer than a line, other scripts, combining marks and characters beyond the basic plane.
const char* const Texts[] = {
    "Kommissar Thiel ermittelt in Münster: Eine Tote im Aasee gibt Rätsel auf, und Boerne hat "
    "wieder einmal eine Theorie, die niemand hören will.",
    "AVATAR – Aufbruch nach Pandora. „Tyrannei“ oder Freiheit? Wolfgang, Yvonne und Tobias "
    "verfolgen V-Waffen, LT-Tests, To-do-Listen: Wa, Ty, Yo, Te, P., F., r., y,",
    "Offizielle Auffführung: Schifffahrt, Stofffetzen, fliegende Fische, effizient, Affäre, "
    "Grafik, fjordnah, Kaffee – ffi ffl fi fl ft tt.",
    "Mit Heinz Rühmann, Liselotte Pulver, Gert Fröbe\r\nRegie: Kurt Hoffmann\r\n\r\nEin Film "
    "von 1960 (€ 4,99 im Verleih) … nach dem Roman von Erich Kästner.",
    "Donaudampfschifffahrtsgesellschaftskapitänswitwenrentenversicherungsanstaltsangestellter und "
    "Rindfleischetikettierungsüberwachungsaufgabenübertragungsgesetz sind lange Wörter.",
    "  zwei  Blanks   zwischen    den     Wörtern      und am Ende   ",
    "Москва: Новости дня. Ελληνικά νέα. 東京のニュース. Café crème, naïve, e\u0301clair, "
    "Fußball ⚽ und 🎬 Kino 🍿 heute Abend.",
    "a b c d e f g h i j k l m n o p q r s t u v w x y z ä ö ü ß A B C D E F G H I J K L M",
    "\r\rZeilen\rmit\rCR\rohne\rLF\r",
};

TEST(WrapLine, BreaksWhereTheMeasuredSearchBreaks) {
  TestApplication();
  for (const int dpi : {100, 600}) {
    TRecordingPrinter printer;
    printer.PageMetrics = {dpi * 827 / 100, dpi * 1169 / 100, 210, 297, dpi, dpi};
    TPrinterSpooler spooler(printer);
    spooler.resize(400, 560);
    spooler.PageImage();
    for (const char* font : {"Tahoma", "Arial", "Times New Roman"}) {
      spooler.SetFontName(font);
      for (const int size : {7, 9, 14}) {
        for (const char* text : Texts) {
          // From narrower than a letter to wider than the text, in uneven steps.
          for (int width = 1; width < dpi * 9; width += 1 + width / 7) {
            SCOPED_TRACE(testing::Message() << dpi << " dpi, " << font << " " << size << ", width " << width << ": "
                                            << text);
            ASSERT_EQ(Lines(WrapLine, spooler, text, width, size),
                      Lines(MeasuredWrapLine, spooler, text, width, size));
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace qv
