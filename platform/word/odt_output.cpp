/*
 * Writes a session's documents as uniquely named ODT files and, for a visible session, opens each
 * one.
 */
#include "platform/word/odt_output.h"

#include <QTemporaryFile>
#include <QTextDocumentWriter>

#include "platform/core/paths.h"
#include "platform/gui/shell_open.h"

namespace qv {

std::vector<std::string> WriteDocuments(const TWordSession& Session, const std::string& Folder) {
  std::vector<std::string> written;
  for (const auto& document : Session.Documents()) {
    // A fresh name each time: an earlier export may still be open in the viewer.
    QTemporaryFile file(QString::fromStdString(Folder) + QStringLiteral("/Dokument-XXXXXX.odt"));
    // The viewer needs the file after this object is gone, so a failed write must be removed by
    // hand below.
    file.setAutoRemove(false);
    if (!file.open()) continue;
    QTextDocumentWriter writer(&file, "odf");
    if (writer.write(document.get())) {
      written.push_back(file.fileName().toStdString());
    } else {
      file.remove();
    }
  }
  return written;
}

bool ShowDocuments(const TWordSession& Session) {
  if (!Session.Visible) return false;
  bool started = false;
  for (const std::string& file : WriteDocuments(Session, GetTempFolder())) {
    // ShellOpen stands left of the || so that later files are still opened once one has started;
    // results above 32 mean success.
    started = ShellOpen(file) > 32 || started;
  }
  return started;
}

}  // namespace qv
