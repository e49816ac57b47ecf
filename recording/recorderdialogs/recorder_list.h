#pragma once
// The owner-drawn list of recorders both recorder dialogs show: one row per recorder with its
// logo in a 66-pixel column at x = 12 and text lines the dialog supplies, on a horizontal
// gradient of the skin's colours (selected rows drawn toward the highlight colour).
#include <functional>
#include <string>
#include <vector>

#include <QListWidget>
#include <QPixmap>

#include "foundation/graphics/color.h"

namespace qv {

class TRecorder;

// One text line of a row, at its place in the row.
struct TRecorderRowLine {
  int X = 0, Y = 0;
  std::string Text;
  int PointSize = 8;
  bool Bold = false;
  bool Warning = false;  // the skin's warning colour instead of its text colour
};

class TRecorderList : public QListWidget {
public:
  using TRowLines = std::function<std::vector<TRecorderRowLine>(const TRecorder&)>;

  TRecorderList(QWidget* Parent, int RowHeight, TRowLines Lines);

  // Appends a row for the recorder with its "Logo.png" (when it loads).
  void AddRecorder(TRecorder* Recorder);
  TRecorder* RecorderAt(int Row) const;
  TRecorder* SelectedRecorder() const;
  // The row's logo; null when the folder has none.
  const QPixmap& LogoAt(int Row) const { return logos_[static_cast<std::size_t>(Row)]; }
  // Rows and their logos go.
  void ClearRecorders();

  int RowHeight() const { return rowHeight_; }
  const TRowLines& Lines() const { return lines_; }

private:
  int rowHeight_;
  TRowLines lines_;
  std::vector<QPixmap> logos_;
};

}  // namespace qv
