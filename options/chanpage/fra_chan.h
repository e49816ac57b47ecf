#pragma once
// TfraChan: the channels page of the options window: how many of the channels are in the
// user's groups, the channel configuration and, in editions that offer it, the choice of the
// cable provider's line-up.
#include <functional>

#include <QLabel>

#include "options/channels/frm_config_channels.h"
#include "options/parts/option_page.h"

namespace qv {

class TModifier;
class TSpeedButton97;

class TfraChan : public TOptionPage {
public:
  static constexpr int PageId = 5;
  static constexpr std::int32_t TextChannelCount = 114120501;

  TfraChan(QWidget* Parent, TConfigChannelsServices Channels, const TModifier* Edition);

  QLabel* labS;
  QLabel* labConfigMan;
  TSpeedButton97* btnConfigChn;
  QLabel* labConfigHead;
  TSpeedButton97* btnConfigHead;

  // The head-end selection with its storing into the settings and the channel set-up; the
  // button does nothing while none is set. It opens without owner.
  std::function<void()> SelectHeadEnd;

  void ShowChannelCount();
  void btnConfigChnClick();
  void btnConfigHeadClick();

  void ApplySkin() override;
  std::vector<QWidget*> KeyButtons() const override;

private:
  TConfigChannelsServices channels_;
  const TModifier* edition_;
};

}  // namespace qv
