#pragma once
// What the broadcast windows (the detail window and the second programme views) use of the
// program's services and of the edition: filled from the global service cells, by tests with
// only what they need. A service left empty is skipped; a command whose seam is empty does
// nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/messages.h"

class QWidget;

namespace qv {

class TBrandpack;
class TChSetup;
class TGenres;
class TLanguage;
class TModifier;
class TRecorders;
class TRemarks;
class TSkinNew;
class TSpeech;
class TTVBrowserDataSet;
class TTVDat;
class TUser;
class TVD;
class TVDSocket;

// The edition's switches the broadcast windows follow; the standard edition has them all but
// NoSigning, the media-centre edition none of the commands.
struct TViewFeatures {
  bool MediaCentre = false;
  bool FavRem = true;
  bool FindRepeat = true;
  bool TitleSearch = true;
  bool Print = true;
  bool Copy = true;
  bool ReportLink = true;
  bool NoSigning = false;
  bool RecordTimeDialog = true;
};
TViewFeatures ViewFeaturesOf(const TModifier* Edition);

struct TViewServices {
  TUser* Settings = nullptr;
  TChSetup* Channels = nullptr;
  TVDSocket* Cache = nullptr;
  TRemarks* Remarks = nullptr;
  TRecorders* Recorders = nullptr;
  TTVBrowserDataSet* DataSet = nullptr;
  TLanguage* Language = nullptr;
  TSkinNew* Skin = nullptr;
  TModifier* Edition = nullptr;
  TBrandpack* Brandpack = nullptr;
  TSpeech* Speech = nullptr;
  HWND StartWindow = 0;
  TViewFeatures Features;
  // The registered message posted to every top-level window ("QuorvaneChannelSelect").
  std::function<void(const std::string& Name, WPARAM WParam, LPARAM LParam)> Broadcast;
  // The search window with the title in its field, closing after the search.
  std::function<void(TVD* Data, const std::string& Title)> FindRepeats;
  // Printing of one broadcast or of a data base's marked broadcasts.
  std::function<void(QWidget* Owner, TTVDat& Cast)> PrintCast;
  std::function<void(QWidget* Owner, TVD& Data)> PrintList;
  // The word-processor export of one broadcast or of a data base's marked broadcasts.
  std::function<void(QWidget* Owner, TTVDat& Cast)> ExportCast;
  std::function<void(QWidget* Owner, TVD& Data)> ExportList;
  // The broadcast as a TV tip in the mail client.
  std::function<void(const TTVDat& Cast)> MailCast;
  // The web-link report dialog for the broadcast.
  std::function<void(const TTVDat& Cast)> ReportLink;
};

// Every service from its global cell, the edition's switches and the windows the commands open.
TViewServices ViewServicesFromGlobals();

}  // namespace qv
