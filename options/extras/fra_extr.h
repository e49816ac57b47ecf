#pragma once
// TfraExtr: the extras page of the options window: the clock in the main window, the start
// window, the question before a word-processor export, and what closing the main window does
// (end the program or stay in the tray). The options window loads and applies it.
#include <QIcon>
#include <QLabel>

#include "options/parts/option_page.h"

namespace qv {

class TEnhComboBox;
class TModifier;
class TSpeedButton97;
class TUser;

class TfraExtr : public TOptionPage {
public:
  static constexpr int PageId = 9;
  static constexpr char HideStartWindowValue[] = "HideStartWindow";

  // TrayPicture: the start window's tray picture at the time, shown beside the standby choice.
  TfraExtr(QWidget* Parent, const QIcon& TrayPicture);

  QLabel* labMoreOp;
  TSpeedButton97* btnShowClock;
  TSpeedButton97* btnNeverShowStart;
  TSpeedButton97* btnShowWordExport;
  QLabel* labAutoS;
  QLabel* labAutoSExpl;
  TEnhComboBox* boxGotoStandby;
  QLabel* ImageIcon;

  // The options the edition offers, from the settings and the machine's start-window value
  // (up when it cannot be read).
  void LoadSettings(const TUser& Settings, const TModifier* Edition);
  void StoreSettings(TUser& Settings) const;
  // The start-window value of the machine's settings; a failure leaves it as it was.
  void StoreHideStartWindow() const;

  void ApplySkin() override;
  std::vector<QWidget*> KeyButtons() const override;
  void LanguageApplied(const std::string& Reserved) override;
};

}  // namespace qv
