#pragma once
// TfraColo: the colour page of the options window: the colour scheme of the programme grids,
// the cell size and the font step, with a small grid below that shows four sample broadcasts on
// up to three of the user's channels as the grids will draw them. A scheme picked here is active
// in every grid at once; only the stored choice waits for OK.
#include <cstdint>
#include <memory>

#include <QLabel>
#include <QSlider>

#include "foundation/listings/tv_dat.h"
#include "options/parts/option_page.h"

namespace qv {

class TChSetup;
class TCustomShape;
class TEnhComboBox;
class TGradient;
class TTVBrowser;
class TTVBrowserDataSet;
class TUser;
class TVD;

class TfraColo : public TOptionPage {
public:
  static constexpr int PageId = 3;
  static constexpr int CellScaleMin = 50, CellScaleMax = 200, CellScaleStart = 100;
  static constexpr int FontStepMin = -3, FontStepMax = 6;

  // DataSet: the schemes all grids share (none: the preview keeps its own look). Channels: the
  // program's channel set-up, copied. Settings gives the preview's first font step.
  TfraColo(QWidget* Parent, TTVBrowserDataSet* DataSet, const TChSetup* Channels, const TUser* Settings);
  ~TfraColo() override;

  QLabel* labRowSize;
  QSlider* trkCellScale;
  QLabel* labFontSize;
  QSlider* trkBwsFontSize;
  QLabel* Label25;
  QLabel* Label26;
  QLabel* Label27;
  QLabel* Label28;
  QLabel* labschem;
  TEnhComboBox* boxColorStyle;
  TCustomShape* Shape1;
  TCustomShape* Shape2;
  TGradient* Gradient2;
  TTVBrowser* Browser;

  // Makes the scheme of this id active in every grid and selects its entry (none when no
  // scheme has it).
  void SelectColorSet(std::uint8_t Id);
  // The scheme active in the grids.
  std::uint8_t GetColorSetId() const;
  // Places the controls after the texts they follow.
  void LayoutControls();

  void ApplySkin() override;
  std::vector<QWidget*> KeyButtons() const override { return {}; }

  void trkCellScaleChange();
  void trkBwsFontSizeChange();
  void boxColorStyleChange();

  const TVD& PreviewData() const { return *preview_; }

private:
  void BuildPreview(TDateTime Today);
  void AddSampleBroadcast(std::int32_t ChannelId, TDateTime Start, std::int32_t TitleText, std::int32_t SecondText);
  void SetUpBrowser(TDateTime Today, const TUser* Settings);
  void FillSchemes();

  TTVBrowserDataSet* dataSet_;
  std::unique_ptr<TChSetup> channels_;
  std::unique_ptr<TVD> preview_;
};

}  // namespace qv
