#pragma once
// TfrmExport: the favourites' search texts out to a text file, the word processor or the
// clipboard, and back in from a text file as new favourites, each defined in the favourite
// dialog or with fixed options. Only the search texts travel. The marks list window creates the
// dialog for one use; the store comes from MarkServices().
#include <functional>
#include <string>
#include <vector>

#include <QLabel>
#include <QProgressBar>

#include "platform/com/late_binding.h"
#include "ui/window/frm_standard_win.h"

namespace qv {

class TGradient;
class TSpeedButton97;

class TfrmExport : public TfrmStandardWin {
public:
  static constexpr int WorkWidth = 519, WorkHeight = 270;
  // The chosen file, or empty when the user chose none.
  using TFileDialog = std::function<std::string(TfrmExport& Sender)>;

  explicit TfrmExport(QWidget* Parent = nullptr);

  QWidget* pnlWork;
  TGradient* Gradient1;
  QLabel* labExp;
  TSpeedButton97* btnExpTXT;
  TSpeedButton97* btnExpDoc;
  TSpeedButton97* btnExpClipboard;
  QProgressBar* GaugeExp;
  QLabel* labImp;
  TSpeedButton97* btnImpTXT;
  TSpeedButton97* btnSingleDef;
  TSpeedButton97* btnAutoRem;
  QProgressBar* GaugeImp;
  TSpeedButton97* btnOK;

  // File choices for the text export and the import, unless a test replaces them.
  TFileDialog SaveDialog;
  TFileDialog OpenDialog;
  // The word processor; raises EOleSysError when it cannot be created. Empty: the stand-in.
  std::function<TAutoObject()> CreateWord;

  // Runs modally; true when closed with OK.
  bool Execute();

  void FormCreate() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;

  void btnExpTXTClick();
  void btnExpDocClick();
  void btnExpClipboardClick();
  void btnImpTXTClick();

private:
  // The search texts of the store's favourites in list order, the store busy meanwhile, the
  // gauge following; each text is handed to Each as it is read.
  std::vector<std::string> CollectSearchTexts(const std::function<void(const std::string&)>& Each = {});
  // Adds a favourite for each search text no favourite has yet; the number added.
  int ImportSearchTexts(const std::vector<std::string>& Texts);
};

}  // namespace qv
