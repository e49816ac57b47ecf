#pragma once
// The media-centre edition's menu: a borderless, slightly see-through window with seven large
// lines that the arrow keys of a remote control drive alone. Up and Down pick a line, Left and
// Right turn the choice inside the jump and web lines, Enter chooses, Esc or Backspace leave.
// The window only tells which command was chosen (ResultCode); the main window carries it out.
#include <array>
#include <cstdint>
#include <string>

#include <QDialog>

class QLabel;

namespace qv {

class TCustomShape;
class TGradient;
class TLanguage;

class TfrmTellmarMenu : public QDialog {
public:
  static constexpr int LineCount = 7;

  // Without a language the lines stay without texts.
  TfrmTellmarMenu(QWidget* owner, const TLanguage* language);

  // Shows the menu modally for the active broadcast; afterwards ResultCode holds the command:
  // 10..13 jump to edge 1..4, 20 the favourite, 30 the favourites, 40 search, 50..52 search
  // the web (IMDb, Google, OFDB), 60 options, 70 data update, 0 nothing.
  void Execute(bool IsFavorite);

  TGradient* Gradient6;
  TGradient* Gradient1;
  TGradient* Gradient2;
  TGradient* Gradient3;
  TGradient* Gradient4;
  TGradient* Gradient5;
  TCustomShape* shp;
  QLabel* labJump;
  QLabel* labFav;
  QLabel* labShowFav;
  QLabel* labSearch;
  QLabel* labInet;
  QLabel* labOptions;
  QLabel* labDataUpd;

  // The selected line (1..7, 0 none), the edge line 1 jumps to (1..4) and the web search of
  // line 5 (1..3: IMDb, Google, OFDB).
  int Row = 0;
  int JumpChoice = 0;
  int WebChoice = 0;
  int ResultCode = 0;

  // Wraps the choices into their ranges, rebuilds the two choice lines and marks the selected one.
  void Refresh();
  // Key is the virtual-key code.
  void FormKeyDown(int Key);
  // The selected line's command; closes the window.
  void Choose();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  // The menu takes the keyboard when it opens, with or without a window manager.
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::string Text(std::int32_t number) const;
  // The line a label stands for (its tag), 0 for any other object.
  int LineOf(const QObject* object) const;
  void PaintLine(QLabel* line, bool selected);

  const TLanguage* language_;
  std::array<QLabel*, LineCount> lines_;
};

}  // namespace qv
