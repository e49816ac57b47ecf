/*
 * Turns the "join" elements of one channel into menu actions and opens the matching address on a
 * click. Load has to succeed once before AddChannelMenuItems finds anything. Links owns a record
 * for each action, and it is null while no link is in a menu.
 */
#include "download/weblinks/extensions.h"

#include <filesystem>

#include <QAction>
#include <QMenu>

#include "foundation/listings/kanum_text.h"
#include "foundation/codecs/pc1.h"
#include "platform/core/text.h"
#include "platform/gui/menu_caption.h"
#include "platform/gui/shell_open.h"

namespace qv {
namespace {

int ImageOfIcon(const std::string& icon) {
  if (icon == "tv") return TExtensions::TvImage;
  if (icon == "zattoo") return TExtensions::ZattooImage;
  return 0;
}

}  // namespace

TExtensions::~TExtensions() { ClearMenuItems(); }

std::string TExtensions::ChannelElementName(std::int32_t ChannelId) { return "KANUM_" + KanumText(ChannelId); }

bool TExtensions::Load() {
  std::error_code error;
  if (FileName.empty() || !std::filesystem::exists(FileName, error)) return false;
  if (!Document) Document = std::make_unique<TxmlParser>();
  Document->LoadFromFile(FileName);
  return true;
}

void TExtensions::AddChannelMenuItems(std::int32_t ChannelId, QMenu* Menu) {
  // Comes before the checks, so a channel without links still loses the previous channel's items.
  ClearMenuItems();
  if (!Document || !Menu || !Document->SelectPath("extensions/channels/" + ChannelElementName(ChannelId))) return;
  for (bool found = Document->FindFirstChild("join"); found; found = Document->FindNextChild()) {
    if (LowerCaseAscii(Document->GetChildAttribute("type")) != "url") continue;
    auto link = std::make_unique<TSmallConducter>();
    link->Menu = Menu;
    link->Item = Menu->addAction(MenuCaption(Document->GetChildAttribute("display")));
    if (OnGetImage) link->Item->setIcon(OnGetImage(ImageOfIcon(Document->GetChildAttribute("icon"))));
    const std::string text = Document->ReadString("");
    // The deciphered bytes are Windows-1252 and are converted to UTF-8; a plain address is taken
    // as read.
    link->URL = LowerCaseAscii(Document->GetChildAttribute("crypt")) == "pc" ? Win1252ToUtf8(PC1DecryptString(text, TCodePageBytes::FromText(LinkKey))) : text;
    QAction* item = link->Item;
    // With item as context, the connection ends when ClearMenuItems deletes the action.
    QObject::connect(item, &QAction::triggered, item, [this, item] { LinkClick(item); });
    if (!Links) Links = std::make_unique<std::vector<std::unique_ptr<TSmallConducter>>>();
    Links->push_back(std::move(link));
  }
}

void TExtensions::LinkClick(QAction* Sender) {
  if (!Links) return;
  for (const auto& link : *Links)
    if (link->Item == Sender) {
      OpenWebAddress(link->URL);
      return;
    }
}

void TExtensions::ClearMenuItems() {
  if (!Links) return;
  for (const auto& link : *Links) {
    // Menu is a plain pointer, so the menu has to be alive still when its links are cleared.
    if (link->Menu) link->Menu->removeAction(link->Item);
    delete link->Item;
  }
  Links.reset();
}

}  // namespace qv
