#pragma once
// What the recorder dialogs use of the program: the recorder manager (GlobalRecorders) and the
// edition's recorder-management switch (off in the media-centre edition: recorders can be
// viewed, not added, removed, reordered or mapped). Filled by the window that opens them; a
// dialog without the manager shows an empty list.
namespace qv {

class TRecorders;

struct TRecorderDialogServices {
  TRecorders* Recorders = nullptr;
  bool ManageRecorders = true;
};

}  // namespace qv
