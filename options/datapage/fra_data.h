#pragma once
// TfraData: the data page of the options window: where the programme data lives (the folder
// may be changed; the move runs when the options window applies), how much there is, deleting
// old or all day files, and for how many days old data files are kept.
#include <string>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "options/parts/option_page.h"

namespace qv {

class TFileControl;
class TSpeedButton97;

class TfraData : public TOptionPage {
public:
  static constexpr int PageId = 8;

  // Inventory: the data-file inventory the page reports on and deletes from (may be null).
  TfraData(QWidget* Parent, TFileControl* Inventory);

  QLabel* labData;
  QLineEdit* ediDataPath;
  TSpeedButton97* btnDefineProg;
  QLabel* labNewDir;
  QLabel* labOldData;
  QLabel* labDataSize;
  TSpeedButton97* btndelOldDatas;
  TSpeedButton97* btnDelAllData;
  QLabel* labDelOldTime;
  QSpinBox* ediDelDays;

  // The keep-days of the machine's settings (limited to MaxKeepDays) and the data root.
  void LoadSettings(const std::string& DataRoot, int MaxKeepDays);
  // The data size line and whether there is anything to delete.
  void UpdateDataInfo();
  // The keep-days into the machine's settings and the inventory.
  void StoreDeleteOldDays();

  bool PathChanged() const;
  bool DaysChanged() const;
  const std::string& LoadedRoot() const { return loadedRoot_; }

  void ApplySkin() override;
  std::vector<QWidget*> KeyButtons() const override;

  void ediDataPathChange();
  void btnDefineProgClick();
  void btndelOldDatasClick();
  void btnDelAllDataClick();
  // Deletes the files (full names) after the user confirmed; false when he did not.
  bool DeleteFiles(const std::vector<std::string>& Files);

private:
  // The inventory's day and week files as full names; Old keeps today's day files and the week
  // files of the last seven days.
  std::vector<std::string> DayFiles(bool Old) const;
  // Deletes DayFiles (Old) after the user confirmed and shows the size left.
  void DeleteDayFiles(bool Old);

  TFileControl* inventory_;
  std::string loadedRoot_;
  int loadedDays_ = 14;
};

}  // namespace qv
