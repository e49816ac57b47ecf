#pragma once
// The frame both recording dialogs share: a skinned working panel with a radial background, a
// title band with a picture and the explanation, the broadcast's title below it, and OK and
// Cancel at the bottom right (Enter and Esc press them). A descendant builds its own controls
// on pnlWork in its constructor and calls FormCreate() last there; its FormCreate sets its
// help topic after this one's.
#include <cstdint>
#include <string>

#include <QLabel>
#include <QStyle>

#include "ui/window/frm_standard_win.h"

namespace qv {

class TGradient;
class TSpeedButton97;

class TfrmRecordDialog : public TfrmStandardWin {
public:
  struct TLook {
    std::int32_t CaptionText = 0;
    std::string Caption;  // shown while no language is loaded
    std::int32_t ExplanationText = 0;
    QStyle::StandardPixmap Picture = QStyle::SP_DriveDVDIcon;
    int Width = 0, Height = 0;  // of the working area
  };

  TfrmRecordDialog(const TLook& Look, QWidget* Parent);

  QWidget* pnlWork;
  TGradient* Gradient1;
  TGradient* Gradient2;
  QLabel* Image1;
  QLabel* labExpl;
  QLabel* labTitel;
  TSpeedButton97* btnOK;
  TSpeedButton97* btnCancel;

  void FormCreate() override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

protected:
  // The loaded language's text, else the number.
  std::string Text(std::int32_t Id) const;

private:
  std::int32_t captionText_;
};

}  // namespace qv
