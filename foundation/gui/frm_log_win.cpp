/*
 * Shows log lines in a read-only text window that can open by itself when a line of a chosen kind
 * arrives. CreateLogWindow makes the window and registers it with SetLogWindow, and the destructor
 * takes that registration back. AddLine may run on another thread, so it hands the text to
 * ShowLine on the window's own thread, where the widgets are touched.
 */
#include "foundation/gui/frm_log_win.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMetaObject>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QThread>
#include <QVBoxLayout>

#include "platform/core/diagnostics.h"

namespace qv {
namespace {

// Colours as 0x00BBGGRR.
constexpr std::uint32_t BackgroundColor = 0x443631;
constexpr std::uint32_t WarningColor = 0x00FFFF;
constexpr std::uint32_t ErrorColor = 0x0000FF;
constexpr std::uint32_t PlainColor = 0xFF6F59;

// The lowest byte is red, so 0x443631 becomes red 0x31, green 0x36, blue 0x44.
QColor FromBgr(std::uint32_t color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

QColor KindColor(std::uint8_t kind) {
  if (kind == LogWarning) return FromBgr(WarningColor);
  if (kind == LogError) return FromBgr(ErrorColor);
  return FromBgr(PlainColor);
}

// Mode 1 opens the window for any line, 2 for errors, 3 for warnings and errors. With other values
// it fills up unseen until something else shows it.
bool ShowsBySelf(int showMode, std::uint8_t kind) {
  switch (showMode) {
    case 1:
      return true;
    case 2:
      return kind == LogError;
    case 3:
      return kind == LogWarning || kind == LogError;
    default:
      return false;
  }
}

}  // namespace

TfrmLogWin::TfrmLogWin(QWidget* parent)
    : QWidget(parent, Qt::Window),
      mmoLog(new QTextEdit(this)),
      popLog(new QMenu(this)),
      popCopy(popLog->addAction(QStringLiteral("Kopieren"))) {
  setWindowTitle(QStringLiteral("Log window"));
  resize(628, 198);

  mmoLog->setReadOnly(true);
  mmoLog->setLineWrapMode(QTextEdit::NoWrap);
  mmoLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mmoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette palette = mmoLog->palette();
  palette.setColor(QPalette::Base, FromBgr(BackgroundColor));
  mmoLog->setPalette(palette);
  QFont font(QStringLiteral("Verdana"));
  font.setPixelSize(11);
  mmoLog->setFont(font);
  // Beyond MaxLines the document drops its oldest lines, which bounds the memory of a long run.
  mmoLog->document()->setMaximumBlockCount(MaxLines);
  mmoLog->setPlainText(QStringLiteral("mmoLog"));
  mmoLog->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(mmoLog, &QWidget::customContextMenuRequested, popLog,
                   [this](const QPoint& at) { popLog->popup(mmoLog->viewport()->mapToGlobal(at)); });
  QObject::connect(popCopy, &QAction::triggered, this, [this] { popCopyClick(); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(mmoLog);
}

TfrmLogWin::~TfrmLogWin() {
  // The check keeps a dying window from unregistering another one that has since taken its place.
  if (LogWindow() == this) SetLogWindow(nullptr);
}

void TfrmLogWin::AddLine(std::uint8_t kind, const std::string& text, bool append) {
  const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (QThread::currentThread() == thread()) {
    ShowLine(kind, line, append);
  } else {
    // The lambda captures its own copy of the text, as the caller's string may be gone when the
    // queued call runs.
    QMetaObject::invokeMethod(
        this, [this, kind, line, append] { ShowLine(kind, line, append); }, Qt::QueuedConnection);
  }
}

void TfrmLogWin::ShowLine(std::uint8_t kind, const QString& text, bool append) {
  // A separate cursor writes at the end, so a selection or click by the user cannot redirect the
  // text.
  QTextCursor cursor(mmoLog->document());
  cursor.movePosition(QTextCursor::End);
  if (append) {
    // The piece takes the colour of the line it continues.
    cursor.insertText(text);
  } else {
    QTextCharFormat format;
    format.setForeground(KindColor(kind));
    cursor.insertBlock(QTextBlockFormat(), format);
    cursor.insertText(text, format);
  }
  mmoLog->setTextCursor(cursor);
  mmoLog->ensureCursorVisible();
  if (!isVisible() && ShowsBySelf(ShowMode, kind)) show();
}

void TfrmLogWin::popCopyClick() { QApplication::clipboard()->setText(mmoLog->toPlainText()); }

std::unique_ptr<TfrmLogWin> CreateLogWindow(int logWinValue) {
  // Zero or less means no log window, and the caller gets null.
  if (logWinValue <= 0) return nullptr;
  auto window = std::make_unique<TfrmLogWin>();
  window->ShowMode = logWinValue;
  // SetLogWindow gets a bare pointer while the caller owns the window, so dropping the result
  // closes the log.
  SetLogWindow(window.get());
  return window;
}

}  // namespace qv
