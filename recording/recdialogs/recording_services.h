#pragma once
// What the recording dialogs use of the program's services: the user marks store, the recorder
// manager and the user's settings (for the recording margins). Filled by the window that opens
// them; a dialog without the store or the manager does nothing.
namespace qv {

class TRecorders;
class TRemarks;
class TUser;

struct TRecordingServices {
  TRemarks* Remarks = nullptr;
  TRecorders* Recorders = nullptr;
  TUser* Settings = nullptr;
};

}  // namespace qv
