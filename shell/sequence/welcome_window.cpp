/*
 * Asks for the country and postal code in a modal dialog and turns the answer into a
 * TWelcomeResult. The constructor fills the country box from GlobalCountries, SetPostalCode may
 * prefill the number, and Execute runs the dialog and reads both widgets back. A row's index in
 * the box is also its index in the countries list, so both must keep the same order.
 */
#include "shell/sequence/welcome_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/program_messages.h"
#include "shell/services/global_services.h"

namespace qv {
namespace {

constexpr std::int32_t TextOK = 114010500;
constexpr std::int32_t TextCancel = 114010501;
constexpr std::int32_t TextLoadNow = 114060033;
constexpr int FewDayFiles = 10;

QString Text(std::int32_t id) {
  return GlobalLanguage ? QString::fromStdString(GlobalLanguage->GetText(id)) : QString();
}

}  // namespace

TfrmWellcome::TfrmWellcome(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QString::fromStdString(GlobalModifier ? GlobalModifier->ProductTitle : GlobalProductName));
  cmbCountry = new QComboBox(this);
  if (GlobalCountries) {
    const auto& countries = GlobalCountries->List();
    for (int i = 0; i < static_cast<int>(countries.size()); ++i) {
      cmbCountry->addItem(QString::fromStdString(countries[i].Text));
      // With no match the box stays on its first row, which Qt selects when it is added.
      if (GlobalModifier && countries[i].Country.Code == GlobalModifier->DefaultCountry) cmbCountry->setCurrentIndex(i);
    }
  }
  edtPostalCode = new QLineEdit(this);
  // At most eight digits, so the number fits the 32-bit postal code.
  edtPostalCode->setValidator(new QIntValidator(0, 99999999, edtPostalCode));
  btnLoadbehind = new QPushButton(Text(TextLoadNow), this);
  // Without a socket the button is shown too; 10 files still show it, 11 hide it.
  btnLoadbehind->setVisible(!GlobalVDSocket || GlobalVDSocket->GetFileCount() <= FewDayFiles);
  connect(btnLoadbehind, &QPushButton::clicked, this, [this] {
    // Posting returns at once, so the dialog stays usable; disabling the button then keeps a
    // second click from posting again.
    PostMessage(StartWindowHandle, WM_QV_STARTDOWNLOAD, 1, 1);
    btnLoadbehind->setEnabled(false);
  });
  btnOK = new QPushButton(Text(TextOK), this);
  btnOK->setDefault(true);
  btnCancel = new QPushButton(Text(TextCancel), this);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(cmbCountry);
  layout->addWidget(edtPostalCode);
  layout->addWidget(btnLoadbehind);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
}

void TfrmWellcome::SetPostalCode(std::int32_t PostalCode) {
  edtPostalCode->setText(PostalCode > 0 ? QString::number(PostalCode) : QString());
}

TWelcomeResult TfrmWellcome::Execute() {
  TWelcomeResult result;
  if (exec() != QDialog::Accepted) return result;
  result.Success = true;
  const int index = cmbCountry->currentIndex();
  // The index is -1 when the box is empty.
  if (GlobalCountries && index >= 0 && index < static_cast<int>(GlobalCountries->List().size())) {
    result.Country = GlobalCountries->List()[index].Country.Code;
  }
  // Empty text gives 0, the value SetPostalCode shows as an empty field.
  result.PostalCode = edtPostalCode->text().toInt();
  return result;
}

}  // namespace qv
