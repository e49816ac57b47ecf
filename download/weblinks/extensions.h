#pragma once
// TExtensions adds a channel's web links to a popup menu: the file Extensions.xml lists, per
// channel (element "KANUM_" + seven digits below extensions/channels), "join" elements of type
// "url" with a caption, an icon name and the address, the address optionally enciphered with
// the PC1 letter cipher ("crypt" "pc"). A click opens the address in the user's browser when
// it is a web address.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QIcon>

#include "foundation/support/xml_parser.h"

class QAction;
class QMenu;

namespace qv {

class TSmallConducter {
public:
  QMenu* Menu = nullptr;
  QAction* Item = nullptr;
  std::string URL;  // deciphered
};

class TExtensions {
public:
  // The menu images of the "tv" and "zattoo" icons; anything else takes image 0.
  static constexpr int TvImage = 26, ZattooImage = 27;
  static constexpr const char* DefaultLinkKey = "kanulink";

  std::string FileName;
  // The key the data servers encipher link addresses under: a setting, every edition starting
  // from the same default.
  std::string LinkKey = DefaultLinkKey;
  std::unique_ptr<TxmlParser> Document;
  std::unique_ptr<std::vector<std::unique_ptr<TSmallConducter>>> Links;
  // The menu's image by index; none gives no image.
  std::function<QIcon(int ImageIndex)> OnGetImage;

  TExtensions() = default;
  ~TExtensions();
  TExtensions(const TExtensions&) = delete;
  TExtensions& operator=(const TExtensions&) = delete;

  // False when the file does not exist.
  bool Load();
  // Removes the previous channel's items, then appends ChannelId's links to Menu.
  void AddChannelMenuItems(std::int32_t ChannelId, QMenu* Menu);
  void ClearMenuItems();

  // The element a channel's links are below: "KANUM_0000005" for 5.
  static std::string ChannelElementName(std::int32_t ChannelId);

private:
  void LinkClick(QAction* Sender);
};

}  // namespace qv
