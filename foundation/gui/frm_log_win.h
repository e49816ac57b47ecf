#pragma once
// The log window: shows the log's lines in the colours of their kind and pops up by itself
// for the kinds its show mode names. Lines may come from any thread; they are shown on the
// window's own thread.
#include <QWidget>
#include <cstdint>
#include <memory>

#include "foundation/support/log.h"

class QAction;
class QMenu;
class QTextEdit;

namespace qv {

class TfrmLogWin : public QWidget, public TLogSink {
public:
  // Lines kept in the window; older ones scroll away so a long run cannot fill the memory.
  static constexpr int MaxLines = 10000;

  explicit TfrmLogWin(QWidget* parent = nullptr);
  ~TfrmLogWin() override;

  // 1 show on every line, 2 on error lines, 3 on warning and error lines, else never by itself.
  int ShowMode = 0;

  void AddLine(std::uint8_t kind, const std::string& text, bool append) override;
  // Copies the whole text to the clipboard as plain text.
  void popCopyClick();

  QTextEdit* mmoLog;
  QMenu* popLog;
  QAction* popCopy;

private:
  void ShowLine(std::uint8_t kind, const QString& text, bool append);
};

// The window the registry value "LogWin" asks for: none when the value is missing or not above
// 0, else a hidden window with that show mode, installed as the log's window.
std::unique_ptr<TfrmLogWin> CreateLogWindow(int logWinValue);

}  // namespace qv
