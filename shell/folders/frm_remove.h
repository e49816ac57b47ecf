#pragma once
// The removal window: asks which of the product's data to delete (TV data, marks, personal
// settings) and deletes them. Silent, it asks nothing and deletes all three unless the user's
// files are to be kept. However the window is closed, the removal goes on with its boxes.
#include <QDialog>

#include "shell/folders/removal.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace qv {

class TLanguage;

class TfrmRemove : public QDialog {
public:
  // The texts come from language; without one the German defaults stay.
  explicit TfrmRemove(const TLanguage* language, QWidget* parent = nullptr);

  void Execute(bool Silent, bool KeepUserFiles);
  // The boxes' states as the removal takes them.
  TRemovalChoice Choice() const;

  QLabel* labTop;
  QCheckBox* boxData;
  QCheckBox* boxRemarks;
  QCheckBox* boxOpt;
  QLabel* labEx1;
  QLabel* labEx3;
  QLabel* labDir;
  QLabel* lab2;
  QPushButton* BtnOK;

private:
  void SetTexts(const TRemovalOffer& Offer);
  void Offer(const TRemovalOffer& Offer);

  const TLanguage* language_;
};

}  // namespace qv
