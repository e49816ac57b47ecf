#pragma once
// TfraRema: the reminder page of the options window: how a due reminder shows and closes,
// whether past reminders go, the lead time, the sound (edited in the sound dialog) and the
// program a reminder starts.
#include <functional>
#include <string>

#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "options/parts/click_image.h"
#include "options/parts/option_page.h"

namespace qv {

class TEnhComboBox;
class TSpeedButton97;
class TUser;

// A small folder picture that browses for a file when clicked.
class TBrowseImage : public TClickImage {
public:
  TBrowseImage(QWidget* Parent, const char* Name, QRect Bounds);
};

class TfraRema : public TOptionPage {
public:
  static constexpr int PageId = 6;
  static constexpr int AutoCloseMin = 3, AutoCloseMax = 300, AutoCloseStart = 60;
  // The file chooser: starts in Folder, offers Filter (the "text|patterns" form, empty for all
  // files); the chosen file, or empty.
  using TOpenDialog =
      std::function<std::string(QWidget* Owner, const std::string& Folder, const std::string& Filter)>;

  explicit TfraRema(QWidget* Parent);

  QLabel* labRemWin;
  QLabel* labAnzeige;
  TEnhComboBox* boxRemindType;
  TSpeedButton97* btnRemindAutoClose;
  QSlider* trkAutoClose;
  TSpeedButton97* btnRemindDeleteOld;
  QLabel* labSound;
  QLineEdit* ediSound;
  TBrowseImage* Image5;
  TSpeedButton97* btnChangeSound;
  QLabel* labProgSt;
  QLineEdit* ediProgStart;
  TBrowseImage* Image1;
  TSpeedButton97* btnDefineProg;
  TSpeedButton97* btnManualProg;
  QLabel* labRemRem;
  QLabel* labRem;
  TEnhComboBox* boxRemBefore;
  TSpeedButton97* btnRemindAgain;

  bool SoundUntilStopped = false;
  // A file dialog unless a test replaces it; the filter stays from one call to the next.
  TOpenDialog OpenDialog;
  std::string OpenDialogFilter;

  void FillLeadChoices();
  void LoadSettings(const TUser& Settings);
  void StoreSettings(TUser& Settings) const;

  void ApplySkin() override;
  std::vector<QWidget*> KeyButtons() const override;
  void LanguageApplied(const std::string& Reserved) override;

  void trkAutoCloseChange();
  void btnChangeSoundClick();
  void Image5Click();
  void btnDefineProgClick();
  void Image1Click();

private:
  void BrowseInto(QLineEdit* Edit);
};

// The auto-close time as the toggle shows it: "59 Sekunden", "1:00 Minute", "2:05 Minuten".
std::string AutoCloseDuration(int Seconds);

}  // namespace qv
