#pragma once
// What the stand-in does with its documents when the program lets go of it: a visible
// application writes each document as an OpenDocument text into the temporary folder and opens
// it with the user's program for it, as the word processor would keep showing it.
#include <string>
#include <vector>

#include "platform/word/word_session.h"

namespace qv {

// The files written, in document order; a document that cannot be written is left out.
std::vector<std::string> WriteDocuments(const TWordSession& Session, const std::string& Folder);
// WriteDocuments into the temporary folder and each file opened, when the session is visible;
// true when a viewer was started.
bool ShowDocuments(const TWordSession& Session);

}  // namespace qv
