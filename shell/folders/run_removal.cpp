#include "shell/folders/run_removal.h"

#include "foundation/files/global_paths.h"
#include "shell/folders/data_folders.h"
#include "shell/folders/frm_remove.h"
#include "shell/services/global_services.h"

namespace qv {

void RunRemovalFromCommandLine(bool Silent, bool KeepUserFiles) {
  PrepareDataFolders(false);
  // Nothing to show or ask: no window, so that it works without a display.
  if (Silent) {
    RemoveProductData(SilentRemovalChoice(CurrentRemovalOffer(), KeepUserFiles));
    return;
  }
  const bool temporaryLanguage = !GlobalLanguage;
  if (temporaryLanguage) {
    GlobalLanguage = std::make_unique<TLanguage>();
    if (GlobalModifier) BindLanguageToEdition(*GlobalLanguage, *GlobalModifier);
    GlobalLanguage->LangFolder = GlobalPaths.ProgramFolder;
    GlobalLanguage->ScanLanguageFiles();
    GlobalLanguage->ReadLanguageSetting();
    if (GlobalLanguage->ChooseLanguage()) {
      try {
        GlobalLanguage->ActivateLanguage();
      } catch (const std::exception&) {
        // The window keeps its German defaults.
      }
    }
  }
  {
    TfrmRemove window(GlobalLanguage.get());
    window.Execute(Silent, KeepUserFiles);
  }
  if (temporaryLanguage) GlobalLanguage.reset();
}

}  // namespace qv
