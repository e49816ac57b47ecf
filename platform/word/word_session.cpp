/*
 * Types into QTextDocuments through one cursor. The setters keep the current formats in font_ and
 * paragraph_, and typing passes them on with each insertion, so a format change needs no selected
 * text. AddDocument has to run before typing, as it ties the cursor to a document and resets both
 * formats.
 */
#include "platform/word/word_session.h"

#include <QColor>
#include <QFont>

namespace qv {
namespace {

// The document's writer names the font by the single family, the layout by the list.
void SetFamily(QTextCharFormat& Format, const QString& Family) {
  Format.setProperty(QTextFormat::FontFamily, Family);
  Format.setFontFamilies({Family});
}

}  // namespace

// 72 points make 96 units, so an indent of 145 points becomes about 193.3.
double PointsToDocumentUnits(double Points) { return Points * 96.0 / 72.0; }

TWordSession::~TWordSession() {
  if (!onFinished_) return;
  // The last release comes from the caller's cleanup; nothing may escape into it.
  try {
    // The documents are still intact here, as members are destroyed only after the destructor's
    // body.
    onFinished_(*this);
  } catch (...) {
  }
}

void TWordSession::AddDocument() {
  Note("Documents.Add()");
  auto document = std::make_unique<QTextDocument>();
  // The word processor's default tab stops, every 1.25 cm.
  QTextOption option = document->defaultTextOption();
  option.setTabStopDistance(PointsToDocumentUnits(35.4));
  document->setDefaultTextOption(option);
  // Typing moves to the new document; earlier ones stay in the list. The cursor stays valid when
  // the pointer moves into the vector, as the document itself does not move.
  cursor_ = QTextCursor(document.get());
  font_ = QTextCharFormat();
  SetFamily(font_, QStringLiteral("Times New Roman"));
  font_.setFontPointSize(12);
  paragraph_ = QTextBlockFormat();
  cursor_.setBlockFormat(paragraph_);
  cursor_.setCharFormat(font_);
  documents_.push_back(std::move(document));
}

bool TWordSession::ClosePane(int Index) {
  Note("Panes(" + std::to_string(Index) + ").Close()");
  if (Index < 1 || Index > PaneCount) return false;
  // The last pane stays: closing it succeeds and leaves the count at 1.
  if (PaneCount > 1) --PaneCount;
  SplitSpecial = 0;
  return true;
}

void TWordSession::SetFontName(const std::string& Name) {
  Note("Font.Name=" + Name);
  SetFamily(font_, QString::fromStdString(Name));
}

void TWordSession::SetFontSize(double Points) {
  Note("Font.Size=" + QString::number(Points).toStdString());
  font_.setFontPointSize(Points);
}

void TWordSession::SetBold(bool Bold) {
  Note(std::string("Font.Bold=") + (Bold ? "True" : "False"));
  font_.setFontWeight(Bold ? QFont::Bold : QFont::Normal);
}

void TWordSession::SetColor(int BgrColor) {
  Note("Font.Color=" + std::to_string(BgrColor));
  // Red is the lowest byte: 8388608 is 0x800000 and gives (0, 0, 128).
  font_.setForeground(QColor(BgrColor & 0xFF, (BgrColor >> 8) & 0xFF, (BgrColor >> 16) & 0xFF));
}

void TWordSession::SetLeftIndent(double Points) {
  Note("ParagraphFormat.LeftIndent=" + QString::number(Points).toStdString());
  paragraph_.setLeftMargin(PointsToDocumentUnits(Points));
  cursor_.setBlockFormat(paragraph_);
}

void TWordSession::TypeText(const std::string& Text) {
  Note("TypeText(" + Text + ")");
  cursor_.insertText(QString::fromStdString(Text), font_);
}

void TWordSession::TypeParagraph() {
  Note("TypeParagraph()");
  // The new paragraph takes over the indent, which lasts until it is set again.
  cursor_.insertBlock(paragraph_, font_);
}

}  // namespace qv
