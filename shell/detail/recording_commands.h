#pragma once
// The recording commands the broadcast windows offer on a broadcast: plan a recording through
// the record-time dialog, delete its planned recordings, and the media-centre edition's one key
// that does whichever fits. Nothing for a missing broadcast.
class QWidget;

namespace qv {

class TTVDat;
struct TViewServices;

void RecordBroadcast(QWidget* Owner, TTVDat* Dat, const TViewServices& Services);
void DeleteBroadcastRecordings(QWidget* Owner, TTVDat* Dat, const TViewServices& Services);
// Media-centre edition: deletes the planned recordings when the broadcast has some, else plans
// one; true. Other editions: false and nothing done.
bool ToggleBroadcastRecording(QWidget* Owner, TTVDat* Dat, const TViewServices& Services);

}  // namespace qv
