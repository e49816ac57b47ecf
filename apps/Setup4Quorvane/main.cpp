// The TV-card set-up program Setup4Quorvane: pairs the TV-card software's channels with the
// guide's and tells Quorvane to record through the console recorder. It reads no command line;
// the exit code is 1 after OK, 2 after Cancel or closing.
#include <QFileInfo>

#include "platform/com/apartment.h"
#include "platform/core/paths.h"
#include "platform/gui/guarded_application.h"
#include "tvcard/setup/dialog/channel_map_dialog.h"
#include "tvcard/setup/dialog/setup_language.h"
#include "tvcard/setup/skin/skin.h"

int main(int argc, char** argv) {
  qv::CoInitializeEx(nullptr, qv::COINIT_MULTITHREADED);
  int exitCode = 0;
  {
    qv::TGuardedApplication application(argc, argv);
    const std::string folder = qv::GetProgramFolder();
    // Without the archive the program runs with the system's looks.
    qv::CSkin skin;
    skin.LoadArchive(folder + "/skin.zip");
    // The German texts beside the program, or the built-in ones.
    qv::TLanguage language;
    qv::LoadSetupTexts(language, folder);
    const std::string programFile =
        folder + "/" + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
    qv::CChannelMapDialog dialog(skin, language, programFile);
    QObject::connect(&dialog, &QDialog::finished, &application, &QApplication::exit);
    dialog.show();
    exitCode = application.exec();
  }
  qv::CoUninitialize();
  return exitCode;
}
