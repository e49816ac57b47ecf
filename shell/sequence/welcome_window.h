#pragma once
// A stand-in for the first-start welcome pages until their own land: the user picks the country
// of the line-up and, where the country has postal codes, the postal code, and may start the
// first data download in the background; cancelling ends the start.
#include <QDialog>

#include "shell/sequence/start_host.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace qv {

class TfrmWellcome : public QDialog {
public:
  explicit TfrmWellcome(QWidget* owner = nullptr);

  // The stored postal code (0: none) is offered first.
  void SetPostalCode(std::int32_t PostalCode);
  TWelcomeResult Execute();

  QComboBox* cmbCountry;
  QLineEdit* edtPostalCode;
  // Shown while the cache knows at most ten day files.
  QPushButton* btnLoadbehind;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};

}  // namespace qv
