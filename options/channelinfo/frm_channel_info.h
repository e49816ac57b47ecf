#pragma once
// TfrmChannelInfo: a small window on top of the others that describes one channel (names,
// country, character, address, mail, web and encyclopedia addresses, provider, logo, KANUM and
// channel id), takes the user's number for it and steps to the previous or next channel of the
// current group. The main window creates it on first use, keeps it in ChannelInfoWindow and
// calls ShowChannel for each request.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QLabel>

#include "ui/window/frm_standard_win.h"

namespace qv {

class TChannel;
class TChSetup;
class TCountries;
class TGradient;
class THyperlinkLabel;
class TMaskEdit;
class TSpeedButton97;
class TTranspLabel;
class TUser;

struct TChannelInfoServices {
  TUser* Settings = nullptr;          // GlobalSettings
  TChSetup* ChannelSetup = nullptr;   // GlobalChannelSetup
  TCountries* Countries = nullptr;    // GlobalCountries
  // TRecorders.SetChannelPositions of GlobalRecorders, with the settings' channel numbers.
  std::function<void(const std::vector<std::string>* Lines)> SetChannelPositions;
  // The "-debug" start: logo files may be dropped on the window.
  bool Debug = false;
  // The maker's page on the KANUM table, which the KANUM and id lines link to.
  std::string KanumPage = "https://www.ostrel-systems.de/kanum/";
};

class TfrmChannelInfo : public TfrmStandardWin {
public:
  static constexpr int WorkWidth = 460, WorkHeight = 390;

  explicit TfrmChannelInfo(TChannelInfoServices Services, QWidget* Parent = nullptr);
  ~TfrmChannelInfo() override;

  QWidget* pnlWork;
  QWidget* Panel1;
  TGradient* Gradient2;
  QLabel* img;
  QLabel* labShort;
  QLabel* labLong;
  QLabel* labCountry;
  TSpeedButton97* btnPrev;
  TSpeedButton97* btnNext;
  QLabel* Image1;
  TGradient* Gradient1;
  TTranspLabel* TranspLabel1;
  QLabel* labCharakter;
  QLabel* labAddress;
  QLabel* labProvider;
  QLabel* imgMail;
  THyperlinkLabel* labmail;
  QLabel* imgWeb;
  THyperlinkLabel* labLink;
  QLabel* imgWiki;
  THyperlinkLabel* labWiki;
  QLabel* labPlc;
  TMaskEdit* ediNum;
  THyperlinkLabel* labKANUM;
  THyperlinkLabel* labID;
  TSpeedButton97* btnOK;

  std::int32_t ChannelId = 0;
  TChannel* Channel = nullptr;
  std::string OldNumber;

  // Fills the window for the channel (or only places the name when it is shown already) and
  // shows it, not modally.
  void ShowChannel(std::int32_t Id);
  // Stores a changed number for the channel shown.
  void SaveChannelNumber();

  void FormCreate() override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;

  // Steps in the current group.
  void btnPrevClick();
  void btnNextClick();
  // The channel's web address in the browser.
  void OpenWebAddress();
  // A logo file dropped under the debug switch: renamed for the channel shown.
  void DropFiles(const std::vector<std::string>& Files);

protected:
  void closeEvent(QCloseEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

private:
  void FillChannel();
  void ClearChannel();
  int GroupPosition();

  TChannelInfoServices services_;
};

}  // namespace qv
