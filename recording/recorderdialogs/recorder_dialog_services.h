#pragma once
// What the recorder dialogs use of the program: the recorder manager (GlobalRecorders) and the
// edition's recorder-management switch (off in the media-centre edition: recorders can be
// viewed, not added, removed, reordered or mapped). Filled by the window that opens them; a
// dialog without the manager shows an empty list, the mapping without channels none.
namespace qv {

class TIntObjList;
class TRecorders;
class TUser;

struct TRecorderDialogServices {
  TRecorders* Recorders = nullptr;
  bool ManageRecorders = true;
  // For the channel mapping: the channels of the channel set-up's groups
  // (TChSetup::GetGroupedChannels) and the user's channel numbers.
  const TIntObjList* Channels = nullptr;
  TUser* Settings = nullptr;
};

}  // namespace qv
