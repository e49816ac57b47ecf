#pragma once
// The automation objects of the stand-in word processor, as the program's export reaches them by
// name: Application (Version, Visible, Documents, ActiveWindow, Selection), Documents.Add,
// Window (View, Panes(i), ActivePane), View (SplitSpecial, Type, SeekView), Pane (View, Close),
// Selection (Font, ParagraphFormat, TypeText, TypeParagraph), Font (Name, Size, Bold, Color) and
// ParagraphFormat (LeftIndent). Each object is a view onto the application's session.
#include <memory>

#include "platform/com/dispatch.h"
#include "platform/word/word_session.h"

namespace qv {

// The application object of Session, with one reference for the caller.
IDispatch* NewWordApplication(std::shared_ptr<TWordSession> Session);

}  // namespace qv
