#pragma once
// The state of one stand-in word-processor application: its documents, the selection's font and
// paragraph format, the window's view, and a log of the calls that change them. The automation
// objects (word_objects.h) are thin views onto it; when the last of them is released the session
// ends and hands its documents to OnFinished.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace qv {

class TWordSession {
public:
  using TFinished = std::function<void(const TWordSession& Session)>;

  explicit TWordSession(TFinished OnFinished = {}) : onFinished_(std::move(OnFinished)) {}
  ~TWordSession();
  TWordSession(const TWordSession&) = delete;
  TWordSession& operator=(const TWordSession&) = delete;

  // What the application reports as its version ("major.minor").
  std::string Version = "16.0";
  bool Visible = false;
  // The active window: split state, view type, the seek view.
  int SplitSpecial = 0;
  int PaneCount = 1;
  int ViewType = 3;
  int SeekView = 0;
  // Every call that changes the application or a document, as "Member=value" or "Member()".
  std::vector<std::string> Calls;

  const std::vector<std::unique_ptr<QTextDocument>>& Documents() const { return documents_; }
  bool HasActiveDocument() const { return !documents_.empty(); }

  void AddDocument();
  // Closes pane Index (1-based) of the active window; false when there is no such pane.
  bool ClosePane(int Index);

  // The selection's font and paragraph format, at the end of the active document (there must be
  // one); the paragraph format also applies to the paragraph the selection is in.
  void SetFontName(const std::string& Name);
  void SetFontSize(double Points);
  void SetBold(bool Bold);
  // A colour in the word processor's blue-green-red form.
  void SetColor(int BgrColor);
  void SetLeftIndent(double Points);
  void TypeText(const std::string& Text);
  void TypeParagraph();
  void Note(std::string Call) { Calls.push_back(std::move(Call)); }

private:
  TFinished onFinished_;
  std::vector<std::unique_ptr<QTextDocument>> documents_;
  QTextCursor cursor_;
  QTextCharFormat font_;
  QTextBlockFormat paragraph_;
};

// Points as the document's pixel unit (96 per inch), in which it keeps indents.
double PointsToDocumentUnits(double Points);

}  // namespace qv
