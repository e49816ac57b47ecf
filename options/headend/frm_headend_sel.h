#pragma once
// TfrmHeadendSel: the modal dialog in which the user types a postal code, sees the cable,
// satellite and broadcast head-ends that serve it with their line-ups, picks one line-up, and
// can download the postal files. Callers create it, call Execute and, when that is true,
// StoreSelection with the settings and the channel set-up; then they free it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QLabel>
#include <QTreeWidget>

#include "options/postal/postals.h"
#include "ui/window/frm_standard_win.h"

namespace qv {

class TChSetup;
class TCustomShape;
class TFileControl;
class TGradient;
class TMaskEdit;
class TSpeedButton97;
class TTranspLabel;
class TUser;

struct THeadEndServices {
  TUser* Settings = nullptr;                  // GlobalSettings
  TChSetup* ChannelSetup = nullptr;           // GlobalChannelSetup
  const TFileControl* Inventory = nullptr;    // GlobalFileControl: where the postal files are
  // TRecorders.SetChannelPositions of GlobalRecorders, with the settings' channel numbers.
  std::function<void(const std::vector<std::string>* Lines)> SetChannelPositions;
  HWND StartWindow = 0;                       // receives WM_QV_STARTDOWNLOAD
};

class TfrmHeadendSel : public TfrmStandardWin {
public:
  static constexpr int WorkWidth = 480, WorkHeight = 440;
  // Tree node data: the line-up kind and the head-end (none on the branch nodes).
  static constexpr int KindRole = Qt::UserRole, HeadEndRole = Qt::UserRole + 1;

  explicit TfrmHeadendSel(THeadEndServices Services, QWidget* Parent = nullptr);
  ~TfrmHeadendSel() override;

  QWidget* pnlWork;
  TGradient* Gradient1;
  TGradient* Gradient2;
  TGradient* Gradient3;
  QLabel* Label1;
  QLabel* labCurSel;
  TCustomShape* CustomShape1;
  TTranspLabel* TranspLabel1;
  TMaskEdit* boxZIP;
  QLabel* labNewSel;
  QTreeWidget* view;
  QLabel* labUpdate;
  TSpeedButton97* btnUpdate;
  TSpeedButton97* btnApply;
  TSpeedButton97* btnCancel;

  QTreeWidgetItem* SelectedNode = nullptr;
  THeadEnd* SelectedHeadEnd = nullptr;
  std::int32_t CurPostalCode = 0;
  std::int32_t CurHeadEndId = 0;
  std::uint8_t CurLineupKind = 0;
  std::int32_t NewPostalCode = -1;
  std::int32_t NewHeadEndId = 0;
  std::uint8_t NewLineupKind = 0;
  TPostals Postals;

  // Loads the stored choice and shows the dialog modally; true when closed with btnApply.
  bool Execute();
  // Applies the chosen line-up, then stores postal code, head-end and kind in Settings (which
  // are saved with the user file at shutdown).
  void StoreSelection(TUser& Settings, TChSetup& ChannelSetup);
  void ApplyLineup(TUser& Settings, TChSetup& ChannelSetup);

  void FillHeadEnds(bool Force);
  void ShowCurrentSelection();
  void ShowNewSelection(QTreeWidgetItem* Node);
  void OnDownloadState(std::uint8_t State);
  void btnUpdateClick();

  void FormCreate() override;
  void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
  void ApplySkin() override;
  void LayoutWindow() override;
  void ApplyLanguage() override;
  LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;

  // The text of a line-up kind as the dialog shows it; empty for none.
  static std::string KindText(std::uint8_t Kind);

private:
  void AddLineupNode(THeadEnd& HeadEnd, std::uint8_t Kind, QTreeWidgetItem* Parent, const std::string& Suffix);
  void SetUpdateColour(TColor Colour);
  std::string PostalFilePath(std::int32_t Code) const;

  THeadEndServices services_;
};

// The dialog as both callers use it: create, Execute, on true StoreSelection with the
// services' settings and channel set-up, free. True when a choice was stored.
bool SelectHeadEnd(const THeadEndServices& Services, QWidget* Owner);

}  // namespace qv
