#pragma once
// TfraEPG: the on-screen info's page of the options window: its font size and display time,
// and a test that shows the info for the first of the user's channels.
#include <QLabel>
#include <QSpinBox>

#include "options/overlay/frm_overlay_info.h"
#include "options/parts/option_page.h"

namespace qv {

class TSpeedButton97;

class TfraEPG : public TOptionPage {
public:
  static constexpr int PageId = 14;
  // The KANUM id the test shows when no channel is grouped.
  static constexpr std::int32_t TestKanumDefault = 10001;

  TfraEPG(QWidget* Parent, TOverlayInfoServices Services);

  QLabel* labEPG;
  QLabel* labEPGExpl1;
  QLabel* labEPGExpl2;
  QLabel* labEPGExpl3;
  QLabel* labEPGSize;
  QSpinBox* ediSize;
  QLabel* labDuration;
  QSpinBox* ediTime;
  QLabel* labSec;
  TSpeedButton97* btnTest;

  // From the machine's settings, which get the defaults where they cannot be read.
  void LoadSettings();
  void SaveSettings() const;

  void ApplySkin() override;
  std::vector<QWidget*> KeyButtons() const override;

  // The info for the first grouped channel at a third of the screen, with the page's values.
  void btnTestClick();

private:
  TOverlayInfoServices services_;
};

}  // namespace qv
