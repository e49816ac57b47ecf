// The menu of display variants that the main window's channel-list menu shows.
#include "ui/channellist/channel_box.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace qv {
namespace {

// One menu entry; several entries may share a TextId and differ only in the suffix put after its
// caption.
struct TStyleItem {
  std::int32_t TextId;  // 0: a separator
  const char* Suffix;
  std::uint32_t Code;
};

// Each Code other than a separator's has its layout in the table of row_variants.cpp. The entry
// with suffix " 3" and code 204, for example, shows the text of 114380311 followed by " 3" and
// selects variant 204.
constexpr TStyleItem StyleItems[] = {
    {114380310, " 1", 200}, {114380310, " 2", 201}, {0, "", 0},
    {114380311, " 1", 202}, {114380311, " 2", 203}, {114380311, " 3", 204}, {114380311, " 4", 205},
    {114380311, " 5", 206}, {0, "", 0},
    {114380312, " 1", 250}, {114380312, " 2", 251}, {114380312, " 3", 270}, {114380312, " 4", 271}, {0, "", 0},
    {114380313, " 1", 280}, {114380313, " 2", 281}, {114380313, " 3", 290}, {114380313, " 4", 291}, {0, "", 0},
    {114380314, "", 300}, {114380315, "", 310}, {0, "", 0},
    {114380316, " 1", 400}, {114380316, " 2", 401}, {114380317, "", 410}, {114380318, "", 411},
    {114380319, "", 420}, {114380320, "", 426}, {0, "", 0},
};
constexpr std::int32_t NumbersTextId = 114380300;
constexpr std::uint32_t NumbersCode = 1;

}  // namespace

// Empties the menu and, unless ClearOnly is set, fills it again from the current state of the box,
// so the check marks are right as of this call.
void TChannelBox::BuildStyleMenu(QMenu* Menu, bool ClearOnly) {
  // actions() returns its list by value, so removing and deleting actions does not disturb the
  // loop.
  for (QAction* action : Menu->actions()) {
    Menu->removeAction(action);
    delete action;
  }
  // The groups are children of the menu and outlive their actions; without this each rebuild would
  // leave one more behind. Groups deeper down, such as those of submenus, stay.
  for (QActionGroup* group : Menu->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly)) delete group;
  if (ClearOnly) return;
  const auto caption = [this](std::int32_t id, const char* suffix) {
    // Without a lookup handler the caption is made from the id, for example "Variante 114380311
    // 3".
    const std::string text = OnLanguageLookup ? OnLanguageLookup(id) : "Variante " + std::to_string(id);
    return QString::fromStdString(text + suffix);
  };
  // A QActionGroup is exclusive by default, so checking one variant unchecks the previous one.
  auto* variants = new QActionGroup(Menu);
  for (const TStyleItem& item : StyleItems) {
    if (item.TextId == 0) {
      Menu->addSeparator();
      continue;
    }
    QAction* action = Menu->addAction(caption(item.TextId, item.Suffix));
    action->setCheckable(true);
    action->setChecked(item.Code == styleType_);
    action->setData(item.Code);
    action->setProperty("groupIndex", 3);
    variants->addAction(action);
    // Choosing the variant already in use also triggers the action, hence the comparison before
    // the style is set.
    QObject::connect(action, &QAction::triggered, this, [this, code = item.Code] {
      if (code != styleType_) SetStyleType(code);
    });
  }
  QAction* numbers = Menu->addAction(caption(NumbersTextId, ""));
  numbers->setCheckable(true);
  numbers->setChecked(showPositionMarkers_);
  numbers->setData(NumbersCode);
  numbers->setProperty("groupIndex", 4);
  QObject::connect(numbers, &QAction::triggered, this, [this] { SetShowPositionMarkers(!showPositionMarkers_); });
}

}  // namespace qv
