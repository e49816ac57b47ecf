#pragma once
// TfraDisp: the display page of the options window: how windows are placed and maximised when
// the computer has several monitors.
#include <cstdint>
#include <string>

#include <QLabel>

#include "options/parts/option_page.h"

namespace qv {

class TEnhComboBox;

class TfraDisp : public TOptionPage {
public:
  static constexpr int PageId = 16;

  explicit TfraDisp(QWidget* Parent);

  QLabel* labDisp;
  QLabel* labMonCount;
  QLabel* labPosit;
  TEnhComboBox* boxWinS;

  // The number of monitors of this computer.
  void ShowMonitorCount();
  // Beyond the entries: the last one.
  void SetPlacement(std::uint8_t Value);
  std::uint8_t Placement() const;

  std::vector<QWidget*> KeyButtons() const override { return {}; }
};

}  // namespace qv
