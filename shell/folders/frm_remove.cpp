/*
 * Builds the removal dialog and runs it from the offer to the deletion. Execute takes the current
 * offer, fills in texts and boxes, lets the user or the silent rule set the boxes, and passes
 * their states to RemoveProductData. The check boxes are thus the one place where the choice is
 * held, also when no window is shown.
 */
#include "shell/folders/frm_remove.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/files/global_paths.h"
#include "foundation/support/language.h"
#include "shell/services/global_services.h"

namespace qv {
namespace {

constexpr std::int32_t TextTitle = 114320000;
constexpr std::int32_t TextData = 114320010;
constexpr std::int32_t TextRemarks = 114320020;
constexpr std::int32_t TextOptions = 114320030;
constexpr std::int32_t TextNoteCaption = 114010603;
constexpr std::int32_t TextNote = 114320050;
constexpr std::int32_t TextNoDataFolder = 114320060;
constexpr std::int32_t TextOK = 114010500;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Unchecking matters as much as greying out: a disabled box still reports its check mark, and
// Choice reads just that.
void Disable(QCheckBox* box) {
  box->setChecked(false);
  box->setEnabled(false);
}

}  // namespace

TfrmRemove::TfrmRemove(const TLanguage* language, QWidget* parent) : QDialog(parent), language_(language) {
  setWindowTitle(QStringLiteral("Produkt entfernen"));
  labTop = new QLabel(QStringLiteral("labTop"), this);
  boxData = new QCheckBox(QStringLiteral("TV-Daten entfernen"), this);
  boxRemarks = new QCheckBox(QStringLiteral("Favoriten und Erinnerungen entfernen"), this);
  boxOpt = new QCheckBox(QStringLiteral("Persönliche Einstellungen löschen"), this);
  // Marks and settings keep this check mark when they are on offer; Offer clears the others and
  // sets boxData by its own rule.
  for (QCheckBox* box : {boxData, boxRemarks, boxOpt}) box->setChecked(true);
  labEx1 = new QLabel(QStringLiteral("Hinweis"), this);
  labEx3 = new QLabel(this);
  labEx3->setWordWrap(true);
  labDir = new QLabel(QStringLiteral("labDir"), this);
  lab2 = new QLabel(QStringLiteral("lab2"), this);
  lab2->setEnabled(false);
  BtnOK = new QPushButton(QStringLiteral("BtnOK"), this);
  BtnOK->setDefault(true);
  // Closes the dialog and ends exec. Execute does not look at the result code, so the value 1
  // decides nothing there.
  connect(BtnOK, &QPushButton::clicked, this, [this] { done(1); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(labTop);
  layout->addWidget(boxData);
  layout->addWidget(labDir);
  layout->addWidget(boxRemarks);
  layout->addWidget(boxOpt);
  layout->addWidget(labEx1);
  layout->addWidget(labEx3);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lab2);
  bottom->addStretch();
  bottom->addWidget(BtnOK);
  layout->addLayout(bottom);
}

// Runs before Offer, which replaces the labDir text with the folder's path when the data folder
// exists.
void TfrmRemove::SetTexts(const TRemovalOffer& Offer) {
  if (!language_) return;
  const auto text = [this](std::int32_t id) { return Q(language_->GetText(id)); };
  setWindowTitle(text(TextTitle));
  labTop->setText(text(TextTitle));
  boxData->setText(text(TextData));
  boxRemarks->setText(text(TextRemarks));
  boxOpt->setText(text(TextOptions));
  labEx1->setText(text(TextNoteCaption));
  labEx3->setText(text(TextNote));
  if (!Offer.DataFolderExists) labDir->setText(text(TextNoDataFolder));
  BtnOK->setText(text(TextOK));
}

void TfrmRemove::Offer(const TRemovalOffer& Offer) {
  if (Offer.DataFolderExists) {
    labDir->setText(Q(GlobalPaths.TVData));
  } else {
    Disable(boxData);
    labDir->setEnabled(false);
  }
  if (GlobalModifier) lab2->setText(Q(GlobalModifier->ProductTitle));
  // Data in a redirected root are offered but not preselected: the box stays enabled and starts
  // unchecked. Without a data folder Initial.Data is false too, so this does not check the
  // disabled box again.
  boxData->setChecked(Offer.Initial.Data);
  if (!Offer.RemarksExist) Disable(boxRemarks);
  if (!Offer.OptionsExist) Disable(boxOpt);
}

void TfrmRemove::Execute(bool Silent, bool KeepUserFiles) {
  const TRemovalOffer offer = CurrentRemovalOffer();
  SetTexts(offer);
  Offer(offer);
  if (Silent) {
    // setChecked also works on disabled boxes, so marks can be chosen here although none exist.
    // This does no harm to the deletion, as CollectRemovalFiles lists just the files it finds.
    const TRemovalChoice choice = SilentRemovalChoice(offer, KeepUserFiles);
    boxData->setChecked(choice.Data);
    boxRemarks->setChecked(choice.Remarks);
    boxOpt->setChecked(choice.Options);
  } else if (!offer.NothingOnOffer()) {
    exec();
  }
  // Also reached with nothing on offer: all three boxes are then unchecked, and the start log and
  // the temporary files still go.
  RemoveProductData(Choice());
}

TRemovalChoice TfrmRemove::Choice() const {
  // The order has to match the fields of TRemovalChoice: Data, Remarks, Options.
  return {boxData->isChecked(), boxRemarks->isChecked(), boxOpt->isChecked()};
}

}  // namespace qv
