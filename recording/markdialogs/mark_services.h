#pragma once
// What the mark dialogs and the mark commands use of the program's services, in one place: the
// start sequence fills it once the services exist and empties it before it frees them; tests
// fill only what they need. Every user tests the pointer it takes. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

class QMenu;

namespace qv {

class TChSetup;
class TCountries;
class TfrmQuestion;
class TRemarks;
class TUser;

struct TMarkServices {
  TRemarks* Remarks = nullptr;           // GlobalRemarks
  TUser* Settings = nullptr;             // GlobalSettings
  TChSetup* ChannelSetup = nullptr;      // GlobalChannelSetup
  TCountries* Countries = nullptr;       // GlobalCountries
  // The shared question window; without it a question gets a window of its own.
  TfrmQuestion* QuestionWindow = nullptr;
  // The edition shows the favourite and reminder commands.
  bool ShowFavRem = true;
  // A recorder is active (TRecorders.HasActiveRecorder); unset: none.
  std::function<bool()> HasActiveRecorder;
  // Empties the marks list window's connection list when that window exists, before the store
  // frees marks it may show.
  std::function<void()> ClearConnections;
  // Gives the menu's entries that name an image (PopupImageIndexProperty) that image of the
  // shared popup list.
  std::function<void(QMenu& Menu)> ApplyMenuImages;
};

TMarkServices& MarkServices();

// The text of the number in the window language; empty without a language.
std::string MarkText(std::int32_t Id);

}  // namespace qv
