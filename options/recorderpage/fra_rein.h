#pragma once
// TfraReIn: the recorder-interface page of the options window: whether the active recorders
// are ready, the recorder list dialog, the standard margins of new recordings and, in the
// standard edition, the sign-up page of the online recording service.
#include <QLabel>

#include "options/parts/click_image.h"
#include "options/parts/option_page.h"
#include "recording/recorderdialogs/recorder_dialog_services.h"

namespace qv {

class TChSetup;
class TModifier;
class TSpeedButton97;

class TfraReIn : public TOptionPage {
public:
  static constexpr int PageId = 7;
  // The state line's texts: no active recorder, all of them ready (with their number), some not.
  static constexpr std::int32_t TextNoRecorder = 114120740, TextAllReady = 114120741, TextNotReady = 114120742;

  // The recorder list's channel mapping offers the grouped channels of ChannelSetup as they are
  // when the list opens.
  TfraReIn(QWidget* Parent, TRecorderDialogServices Recorders, TChSetup* ChannelSetup, const TModifier* Edition);

  QLabel* labRecorder;
  QLabel* labError;
  TSpeedButton97* btnSetupRecorder;
  TSpeedButton97* btnStdOpt;
  TClickImage* imgSaveTV;

  // Minutes, loaded from and stored into the user settings by the options window.
  int StartMargin = 0;
  int EndMargin = 0;

  void ShowRecorderState();
  void btnSetupRecorderClick();
  void btnStdOptClick();
  void imgSaveTVClick();

  void ApplySkin() override;
  std::vector<QWidget*> KeyButtons() const override;

protected:
  void resizeEvent(QResizeEvent* Event) override;

private:
  TRecorderDialogServices recorders_;
  TChSetup* channelSetup_;
};

}  // namespace qv
