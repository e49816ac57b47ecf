// The information panel of the empty states: the brand pack's page scripts for missing data
// and missing favourites, shown on pnlInfo by the page-script engine, with their links bound
// to the window's own commands, the help and the brand pack's web addresses.
#include <QAbstractButton>

#include "download/inventory/brandpack.h"
#include "platform/core/program_messages.h"
#include "platform/core/web_address.h"
#include "platform/gui/help_viewer.h"
#include "platform/gui/html_help.h"
#include "shell/mainwin/frm_main.h"
#include "shell/pagescript/script_manager.h"
#include "ui/buttons/speed_button97.h"
#include "ui/controls/hyperlink_label.h"
#include "ui/skin/skin_new.h"
#include "ui/window/window_services.h"

namespace qv {
namespace {

constexpr char DownloadHelpTopic[] = "Help_Download.htm";

}  // namespace

void TfrmMain::CreatePageScript() {
  PageScript = std::make_unique<TScriptmanager>(pnlInfo, Handle());
  PageScript->Skin = services_.Skin;
  PageScript->Language = services_.Language;
  // Moving past either end of the pages closes them.
  PageScript->OnFinish = [this] { CloseInfoPages(); };
  PageScript->OnCancel = [this] { CloseInfoPages(); };
  OnScriptPage = [this](WPARAM WParam, LPARAM LParam) { PageScript->HandleMessage(WM_QV_SCRIPTPAGE, WParam, LParam); };
}

void TfrmMain::CloseInfoPages() {
  pnlInfo->hide();
  if (PageScript) PageScript->Clear();
}

void TfrmMain::ShowInfoPages(std::uint8_t State) {
  if (!PageScript) return;
  const TBrandpack* pack = services_.Brandpack;
  PageScript->Lines.clear();
  if (pack) PageScript->LoadScript(State == esNoData ? pack->NoDataScript : pack->RemarksScript);
  else PageScript->Clear();

  const TColor pressed = services_.Skin ? services_.Skin->ColURLPressed : clPurple;
  const auto bind = [&](const char* name, std::function<void()> action) {
    THyperlinkLabel* link = PageScript->FindHyperlink(name);
    if (!link) return;
    link->OnClick = [link, pressed, action = std::move(action)] {
      link->SetHyperlinkColor(pressed);
      action();
    };
  };
  const auto address = [&](const char* name, const std::string& target) {
    THyperlinkLabel* link = PageScript->FindHyperlink(name);
    if (!link) return;
    link->SetHyperlink(HasWebScheme(target) ? target : std::string());
    if (!HasWebScheme(target)) link->SetUseAsHyperlink(false);
  };
  if (State == esNoData) {
    bind("urlDownload", [this] { btnDownload->click(); });
    bind("urlHelpDownload", [] {
      HtmlHelp(0, WindowServices().HelpFile + "::/" + DownloadHelpTopic, HH_DISPLAY_TOPIC, 0);
    });
    bind("urlHelp", [] { HtmlHelp(0, WindowServices().HelpFile, HH_DISPLAY_TOC, 0); });
    address("urlQVr", pack ? pack->ProductUrl : std::string());
    address("urlForum", pack ? pack->ForumUrl : std::string());
  } else {
    bind("urlGoRemarks", [this] { btnRemindList->click(); });
  }
  // The pages come with the brand pack: any other link of theirs opens only a web address.
  std::vector<QWidget*> controls = PageScript->PageControls();
  const std::vector<QWidget*> statics = PageScript->StaticControls();
  controls.insert(controls.end(), statics.begin(), statics.end());
  for (QWidget* control : controls) {
    auto* link = dynamic_cast<THyperlinkLabel*>(control);
    if (link && link->UseAsHyperlink() && IsOpenableLinkTarget(link->Target()) && !HasWebScheme(link->Target()))
      link->SetUseAsHyperlink(false);
  }
  PageScript->Start();
}

}  // namespace qv
