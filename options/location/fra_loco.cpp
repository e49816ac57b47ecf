/*
 * Builds the location page and keeps its postal code in step with the chosen country. The number
 * in PostalCode is the master: boxCountrySelect formats it into the field by the country's mask,
 * and ediZIPChange parses the user's typing back into it. The field's enabled flag tells the two
 * directions apart, and its hidden flag marks a country without postal codes. Box indexes are
 * positions in the country and language lists, so the boxes must keep the lists' order.
 */
#include "options/location/fra_loco.h"


#include "foundation/support/countries.h"
#include "foundation/support/lang_entry.h"
#include "foundation/support/language.h"
#include "foundation/time/time_zone.h"
#include "options/location/postal_code_text.h"
#include "options/parts/page_icon.h"
#include "ui/buttons/transp_label.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/controls/mask_edit.h"
#include "ui/skin/skin_new.h"
#include "ui/window/dialog_parts.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

// A map pin.
QImage LocationIcon() {
  return DrawPageIcon([](QPainter& Painter) {
    Painter.setPen(QPen(QColor(120, 20, 20), 1.5));
    Painter.setBrush(QColor(220, 60, 50));
    QPolygonF pin;
    pin << QPointF(16, 30) << QPointF(8, 15) << QPointF(24, 15);
    Painter.drawPolygon(pin);
    Painter.drawEllipse(QPointF(16, 12), 9, 9);
    Painter.setBrush(Qt::white);
    Painter.drawEllipse(QPointF(16, 12), 3.5, 3.5);
  });
}

TEnhComboBox* NewListBox(QWidget* Parent, const char* Name, QRect Bounds) {
  auto* box = new TEnhComboBox(Parent);
  box->setObjectName(Name);
  box->SetStyle(TComboBoxStyle::csOwnerDrawFixed);
  box->setGeometry(Bounds);
  return box;
}

}  // namespace

// A negative bias brings its own minus sign from to_string, so only positive and zero values get a
// prefix: 60 gives "GMT +60", -120 gives "GMT -120".
std::string TimeZoneCaption(const std::string& Heading, const std::string& ZoneName, int BiasMinutes) {
  const std::string sign = BiasMinutes > 0 ? "+" : BiasMinutes == 0 ? "+/-" : "";
  return Heading + "\n\n   " + ZoneName + "\n   GMT " + sign + std::to_string(BiasMinutes);
}

TfraLoco::TfraLoco(QWidget* Parent, const TCountries* Countries, const TLanguage* Languages)
    : TOptionPage(Parent, "fraLoco", LocationIcon()), countries_(Countries) {
  labCountry = NewDialogLabel(this, "labCountry", 114121500, {20, 10, 420, 20});
  labCountryExpl = NewDialogLabel(this, "labCountryExpl", 114121501, {20, 32, 420, 36});
  labCountryExpl->setWordWrap(true);
  labCountryExpl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  boxCountry = NewListBox(this, "boxCountry", {20, 72, 300, 22});
  labZIP = NewDialogLabel(this, "labZIP", 114060046, {20, 106, 110, 20});
  ediZIP = new TMaskEdit(this);
  ediZIP->setObjectName("ediZIP");
  ediZIP->setMaxLength(5);
  ediZIP->setGeometry(140, 103, 80, 22);
  labLang = NewDialogLabel(this, "labLang", 114121520, {20, 146, 420, 20});
  boxLanguage = NewListBox(this, "boxLanguage", {20, 170, 300, 22});
  labTimeZone = new TTranspLabel(this);
  labTimeZone->setObjectName("labTimeZone");
  labTimeZone->SetAutoSize(false);
  labTimeZone->SetWordWrap(true);
  labTimeZone->SetBackGroundAlphaValue(0);
  labTimeZone->setGeometry(20, 216, 420, 80);
  for (QLabel* heading : {labCountry, labLang}) {
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
  }

  // The boxes are filled before their signals are connected: the first item added to an empty
  // combo box selects itself and would otherwise run the handler during construction.
  if (Countries)
    for (const TCountryItem& item : Countries->List()) boxCountry->addItem(QString::fromStdString(item.Text));
  if (Languages)
    for (const auto& entry : Languages->Entries) boxLanguage->addItem(QString::fromStdString(entry->Name));

  // Both boxes share one handler; a change of language merely formats the postal field anew from
  // the same country and code.
  for (TEnhComboBox* box : {boxCountry, boxLanguage})
    connect(box, &QComboBox::currentIndexChanged, this, [this] { boxCountrySelect(); });
  ediZIP->OnChange = [this] { ediZIPChange(); };
}

void TfraLoco::SetPostalCode(std::int32_t Code) {
  labTimeZone->SetCaption(TimeZoneCaption(WindowText(114121530), GetTimeZoneText(), CurrentUtcBias()));
  PostalCode = Code;
  // Called directly because a new code does not change the country index, so no signal would
  // refresh the field.
  boxCountrySelect();
}

// isHidden looks at the field's own flag, not at whether it is on screen, so a page that was never
// shown still returns its code.
std::int32_t TfraLoco::GetPostalCode() const { return ediZIP->isHidden() ? 0 : PostalCode; }

void TfraLoco::SetCountryIndex(int Index) { boxCountry->setCurrentIndex(Index); }

int TfraLoco::GetCountryIndex() const { return boxCountry->currentIndex(); }

void TfraLoco::SetLanguageIndex(int Index) { boxLanguage->setCurrentIndex(Index); }

int TfraLoco::GetLanguageIndex() const { return boxLanguage->currentIndex(); }

void TfraLoco::ApplySkin() {
  TOptionPage::ApplySkin();
  if (const TSkinNew* skin = WindowServices().Skin) {
    TFont font = labTimeZone->Font();
    font.Color = skin->ColTextSmall;
    labTimeZone->SetFont(font);
  }
}

void TfraLoco::boxCountrySelect() {
  const int index = boxCountry->currentIndex();
  // The index is -1 while the box has no selection, for example when there were no countries to
  // fill it.
  if (!countries_ || index < 0 || index >= static_cast<int>(countries_->List().size())) return;
  const std::string& mask = countries_->List()[static_cast<std::size_t>(index)].Country.PostalMask;
  labZIP->setVisible(!mask.empty());
  ediZIP->setVisible(!mask.empty());
  // PostalCode stays as it is here, so going back to a country with codes shows the earlier one
  // again.
  if (mask.empty()) return;
  // Disabled, the field's change handler leaves the code alone while the mask and text change.
  ediZIP->setEnabled(false);
  ediZIP->SetEditMask(mask);
  ediZIP->SetText(PostalCodeText(PostalCode, mask));
  ediZIP->setEnabled(true);
}

void TfraLoco::ediZIPChange() {
  if (!ediZIP->isEnabled()) return;
  if (ediZIP->isHidden()) {
    PostalCode = 0;
    return;
  }
  // An emptied field yields no value and leaves the last code standing; text that is not a number
  // yields 0 and overwrites it.
  if (const std::optional<std::int32_t> code = PostalCodeOfText(ediZIP->Text())) PostalCode = *code;
}

}  // namespace qv
