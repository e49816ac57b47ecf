/*
 * Obtains the word processor and brings a new document to a known window state, so that an export
 * can begin typing at once.
 */
#include "platform/word/word_client.h"

#include "platform/word/word_standin.h"

namespace qv {

TAutoObject CreateWordStandIn() {
  OleCheck(EnsureWordStandIn(WordStandInPath()));
  return TAutoObject::Create(WordProgId);
}

void PrepareWordDocument(const TAutoObject& Word) {
  Word.Write("visible", TVariant(true));
  // Must come before the calls below, as ActiveWindow is refused while no document is open.
  Word.Call("Documents.Add");
  // The window's first pane; the collection counts from 1.
  if (Word.Read("ActiveWindow.View.SplitSpecial").ToInt() != 0) Word.Object("ActiveWindow.Panes", {TVariant(1)}).Call("Close");
  const int view = Word.Read("ActiveWindow.ActivePane.View.Type").ToInt();
  // Other view types are left as they are.
  if (view == 1 || view == 2 || view == 5) Word.Write("ActiveWindow.ActivePane.View.Type", TVariant(3));
  Word.Write("ActiveWindow.ActivePane.View.SeekView", TVariant(0));
}

}  // namespace qv
