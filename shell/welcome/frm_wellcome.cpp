/*
 * Runs the welcome of a first start as one modal dialog whose pages and controls come from a
 * script. Execute prepares the script's controls from the global services, centres the window and
 * runs it; the first show starts the engine, whose callbacks lead back here when a page is left or
 * the script finishes or is cancelled. The chosen country and language live in the global
 * services, not in the window, and an accepted run is read back into the result. Service pointers
 * may be null and script controls may be absent, so both are tested before use.
 */
#include "shell/welcome/frm_wellcome.h"

#include <QLabel>
#include <QPushButton>

#include "download/editions/modifier.h"
#include "foundation/graphics/ext_picture.h"
#include "foundation/support/language.h"
#include "foundation/support/log.h"
#include "platform/core/diagnostics.h"
#include "foundation/support/sys_info.h"
#include "options/location/postal_code_text.h"
#include "platform/core/program_messages.h"
#include "platform/core/text.h"
#include "platform/gui/bitmap.h"
#include "shell/import/centred_place.h"
#include "shell/import/frm_find_old_fav.h"
#include "shell/pagescript/script_manager.h"
#include "shell/services/global_services.h"
#include "shell/welcome/welcome_pictures.h"
#include "ui/buttons/speed_button97.h"
#include "ui/buttons/spread_keys.h"
#include "ui/buttons/transp_label.h"
#include "ui/controls/enh_combo_box.h"
#include "ui/controls/mask_edit.h"

namespace qv {
namespace {

constexpr int CountryDropDownCount = 15;
// Where the edition's logos sit: above the bottom of the window and above each other.
constexpr int LogoLeft = 24, BrandmarkBottomGap = 42, AffiliateGap = 14;

// The form's pictures the script's "loadfrom" lines name.
constexpr const char* ScriptPictures[] = {"ImageE", "imgEarthLink", "imgLips", "imgDots", "imgEarth",
                                          "imgDataload", "imgFav", "imgPlus", "imgBar"};

// The owner deletes the label. It takes the size of its picture, so a null pixmap gives a label of
// height 0 and PlaceLogos still works with it.
QLabel* Picture(QWidget* owner, const char* name, const QPixmap& picture) {
  auto* image = new QLabel(owner);
  image->setObjectName(name);
  image->setPixmap(picture);
  image->resize(picture.size());
  return image;
}

// Gives a null pixmap when there is no edition or it has no graphic of that name.
QPixmap EditionPicture(const std::string& Name) {
  if (!GlobalModifier) return {};
  TExtPicture picture;
  GlobalModifier->LoadImage(&picture, Name);
  if (!picture.HasGraphic()) return {};
  TBitmap bitmap(1, 1, 32);
  bitmap.Assign(picture.Pixels());
  return QPixmap::fromImage(bitmap.Image());
}

// The import window with the program's services.
bool RunImportWindow(QWidget* Owner) {
  // The pointers are borrowed from the globals, which have to outlive the modal run; the import
  // window itself is a local and gone on return.
  TOldInstallServices services;
  services.Remarks = GlobalRemarks.get();
  services.Settings = GlobalSettings.get();
  services.UserFolder = GlobalPaths.UserFolder;
  services.DataFolder = GlobalPaths.TVData;
  services.Language = GlobalLanguage.get();
  TfrmFindOldFav window(Owner, services, WelcomePicture("ImportHeader"));
  return window.Execute();
}

}  // namespace

TfrmWellcome::TfrmWellcome(QWidget* Owner) : QDialog(Owner), RunImport(RunImportWindow) {
  // Asked when Prepare runs, not now, so a socket created after the window still counts. Without a
  // socket the count is 0 and the download page stays in.
  DayFileCount = [] { return GlobalVDSocket ? GlobalVDSocket->GetFileCount() : 0; };
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle("Welcome");
  setAutoFillBackground(true);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  resize(FormWidth, FormHeight);

  // The background first, so that everything else lies over it.
  Image1 = Picture(this, "Image1", WelcomePicture("Image1"));
  Image1->move(0, 0);
  // These labels stay hidden; they hold pictures for the script and are deleted with the window.
  for (const char* name : ScriptPictures) Picture(this, name, WelcomePicture(name))->hide();
  imgBrandmark = Picture(this, "imgBrandmark", EditionPicture("img_Logo_OnBright"));
  imgAffiliate = Picture(this, "imgAffiliate", EditionPicture("img_Affiliate"));

  // The handle comes before the engine because the engine is given it and its page messages arrive
  // through WindowProc.
  handle_ = AllocateHWnd([this](UINT Msg, WPARAM WParam, LPARAM LParam) { return WindowProc(Msg, WParam, LParam); });
  engine_ = std::make_unique<TScriptmanager>(this, handle_);
  engine_->Skin = GlobalSkin.get();
  engine_->Language = GlobalLanguage.get();
  engine_->OnPageLeave = [this](const std::string& PageName) { PageDone(PageName); };
  engine_->OnFinish = [this] { done(QDialog::Accepted); };
  engine_->OnCancel = [this] { done(QDialog::Rejected); };
  if (GlobalLanguage) GlobalLanguage->RegisterWindow(handle_);
  PlaceLogos();
  WriteLog(LogPlain, "Wellcome");
}

// Undoes the constructor backwards: the handle is unregistered while it is still valid, and the
// engine goes before the handle it was given and before the base class deletes the child widgets.
TfrmWellcome::~TfrmWellcome() {
  if (GlobalLanguage) GlobalLanguage->UnregisterWindow(handle_);
  engine_.reset();
  DeallocateHWnd(handle_);
  WriteLog(LogPlain, "done wellcome");
}

LRESULT TfrmWellcome::WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_QV_SCRIPTPAGE) engine_->HandleMessage(Msg, WParam, LParam);
  if (Msg == WM_QV_LANGUAGECHANGED && GlobalLanguage)
    setWindowTitle(QString::fromStdString(GlobalLanguage->GetText(CaptionText)));
  return 0;
}

// Measures from the current height, so it has to run again after a resize. At height 414 a
// brandmark 30 high gets its top at 414 - 42 - 30 = 342, and the affiliate logo ends 14 above
// that, at 328.
void TfrmWellcome::PlaceLogos() {
  Image1->lower();
  imgBrandmark->move(LogoLeft, height() - BrandmarkBottomGap - imgBrandmark->height());
  imgAffiliate->move(LogoLeft, imgBrandmark->y() - AffiliateGap - imgAffiliate->height());
}

void TfrmWellcome::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends a show event again whenever a hidden window is shown, but the script may start just
  // once.
  if (started_) return;
  started_ = true;
  engine_->Start();
  // WindowProc renews the title when the language changes; this sets it for the language already
  // loaded.
  if (GlobalLanguage) setWindowTitle(QString::fromStdString(GlobalLanguage->GetText(CaptionText)));
}

// Loading the script comes first, since the lookups below find the controls it creates. All of
// this happens before the window is shown and the engine started.
void TfrmWellcome::Prepare() {
  engine_->LoadScript(GlobalModifier ? GlobalModifier->WelcomeScript : std::vector<std::string>{});
  // The script sizes the window; the logos keep their place above its bottom.
  PlaceLogos();
  // The limit itself still keeps the page: 10 files leave it in, 11 take it out.
  if (DayFileCount && DayFileCount() > FewDayFiles) engine_->SetPageEnabled("Dataload", false);
  engine_->SetPageEnabled("Plus", false);
  if (TTranspLabel* version = engine_->FindLabel("labVersion"))
    version->SetCaption((GlobalModifier ? GlobalModifier->ProductTitle : GlobalProductName) + " " + GlobalVersionInfo.Text);
  if (TSpeedButton97* lan = engine_->FindSpeedButton("btnLan"))
    lan->SetDown(!(GlobalSettings && GlobalSettings->DialUpConnection));
  if (TEnhComboBox* countries = engine_->FindComboBox("boxCountry"); countries && GlobalCountries) {
    for (const TCountryItem& item : GlobalCountries->List()) countries->addItem(QString::fromStdString(item.Text));
    // Code 0 means that no country is selected yet; then the edition's default is offered. A
    // selection made earlier is kept.
    if (GlobalCountries->SelectedCode() == 0 && GlobalModifier)
      GlobalCountries->SelectCountry(static_cast<std::uint16_t>(GlobalModifier->DefaultCountry));
    countries->setCurrentIndex(GlobalCountries->SelectedIndex());
    countries->SetDropDownCount(CountryDropDownCount);
    // Connected after the list is filled: the first addItem moves the index from -1 to 0, and the
    // handler would then overwrite the selection before it is read above. The direct call below
    // makes up for the signal that was missed.
    QObject::connect(countries, &QComboBox::currentIndexChanged, this, [this] { CountryChanged(); });
    CountryChanged();
  }
  // Has to follow CountryChanged, which sets the mask and fills the field with zeros; done
  // earlier, the stored code would be lost.
  if (TMaskEdit* zip = engine_->FindMaskEdit("ediZIP"); zip && postalCode_ > 0 && zip->IsMasked())
    zip->SetText(PostalCodeText(postalCode_, zip->EditMask()));
  if (TEnhComboBox* languages = engine_->FindComboBox("boxLanguage"); languages && GlobalLanguage) {
    for (const auto& entry : GlobalLanguage->Entries) languages->addItem(QString::fromStdString(entry->Name));
    languages->setCurrentIndex(GlobalLanguage->IndexOfLanguage(GlobalLanguage->LoadedId));
  }
  // Both buttons open the same import window. The type is tested before the cast because the
  // script decides what kind of control bears the name.
  for (const char* name : {"btnFavAuto", "btnFavMan"}) {
    if (TPageObj* object = engine_->Find(name); object && (object->IsButton() || object->IsSpeedButton()))
      QObject::connect(static_cast<QAbstractButton*>(object->Control.data()), &QAbstractButton::clicked, this,
                       [this] { ImportOlder(); });
  }
  if (QPushButton* load = engine_->FindButton("btnLoadbehind"))
    QObject::connect(load, &QPushButton::clicked, this, [this] { LoadBehind(); });
}

void TfrmWellcome::CountryChanged() {
  TEnhComboBox* countries = engine_->FindComboBox("boxCountry");
  if (!countries || !GlobalCountries) return;
  GlobalCountries->SelectIndex(countries->currentIndex());
  const TCountry* country = GlobalCountries->GetSelectedCountry();
  const std::string pattern = country ? country->PostalMask : std::string();
  // Shown records whether the field belongs on its page, also while another page is up. The widget
  // itself is switched only on the Country page, or it would appear over a different one.
  const bool onPage = engine_->CurrentPageName() == "Country";
  if (TPageObj* zip = engine_->Find("ediZIP"); zip && zip->Type == TScriptControlType::MaskEdit) {
    zip->Shown = !pattern.empty();
    if (!pattern.empty()) {
      auto* edit = static_cast<TMaskEdit*>(zip->Control.data());
      edit->SetEditMask(pattern);
      // Code 0 in the new pattern drops what was typed for the previous country; a four-digit
      // pattern gives "0000".
      edit->SetText(PostalCodeText(0, pattern));
    }
    if (onPage) zip->Control->setVisible(zip->Shown);
  }
  if (TPageObj* label = engine_->Find("labZIP"); label && label->Type == TScriptControlType::Label) {
    label->Shown = !pattern.empty();
    if (onPage) label->Control->setVisible(label->Shown);
  }
}

void TfrmWellcome::PageDone(const std::string& PageName) {
  std::string used;
  SpreadKeys2(engine_->StaticControls(), engine_->PageControls(), used);
  WriteLog(LogPlain, "page done " + PageName);
  if (SameTextAscii(PageName, "Language")) {
    TEnhComboBox* languages = engine_->FindComboBox("boxLanguage");
    // The list was filled in the order of Entries, so its index finds the language. -1 stands for
    // a missing box or service and skips the switch.
    const int id = languages && GlobalLanguage ? GlobalLanguage->GetLanguageIdAt(languages->currentIndex()) : -1;
    if (id > 0) {
      GlobalLanguage->SelectedId = static_cast<std::uint16_t>(id);
      // An exception from the switch ends in the log, so a language that cannot be activated does
      // not stop the welcome.
      try {
        GlobalLanguage->ActivateLanguage();
      } catch (const std::exception& error) {
        WriteLog(LogError, error.what());
      }
    }
  } else if (PageName == "Country") {
    if (TEnhComboBox* countries = engine_->FindComboBox("boxCountry"); countries && GlobalCountries)
      GlobalCountries->SelectIndex(countries->currentIndex());
  }
}

void TfrmWellcome::ImportOlder() {
  if (GlobalSettings) GlobalSettings->OldFavoritesList.clear();
  // Set by a successful run and not taken back by a later one that imports nothing.
  if (RunImport && RunImport(this)) imported_ = true;
}

void TfrmWellcome::LoadBehind() {
  // Posted, so the click does not wait for the download to start.
  PostMessage(StartWindowHandle, WM_QV_STARTDOWNLOAD, 1, 1);
  engine_->SetPageEnabled("Dataload", false);
}

TWelcomeResult TfrmWellcome::Execute() {
  WriteLog(LogPlain, "init scr");
  Prepare();
  // Centred on the screen at the size the script gave.
  PlaceCentred(*this, PrimaryWorkArea());
  // Keeps its defaults when the window is cancelled or closed; Apply is what sets Success.
  TWelcomeResult result;
  if (exec() == QDialog::Accepted) result = Apply();
  WriteLog(LogPlain, "close wellcome");
  return result;
}

TWelcomeResult TfrmWellcome::Apply() const {
  TWelcomeResult result;
  result.Success = true;
  const TSpeedButton97* lan = engine_->FindSpeedButton("btnLan");
  // The LAN button stands for the opposite of dial-up. A script without it leaves the stored
  // setting as it is.
  result.DialUp = lan ? !lan->Down() : GlobalSettings && GlobalSettings->DialUpConnection;
  const TEnhComboBox* countries = engine_->FindComboBox("boxCountry");
  if (GlobalCountries) {
    if (countries) GlobalCountries->SelectIndex(countries->currentIndex());
    result.Country = GlobalCountries->SelectedCode();
  }
  const TPageObj* zip = engine_->Find("ediZIP");
  // A hidden field is not read, since it may still hold text from a country chosen earlier. Text
  // that yields no code counts as 0.
  if (zip && zip->Type == TScriptControlType::MaskEdit && zip->Shown)
    result.PostalCode = PostalCodeOfText(static_cast<const TMaskEdit*>(zip->Control.data())->Text()).value_or(0);
  result.Language = GlobalLanguage ? GlobalLanguage->SelectedId : 0;
  result.Imported = imported_;
  return result;
}

}  // namespace qv
