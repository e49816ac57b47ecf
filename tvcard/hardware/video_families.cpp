/*
 * Maps a hardware type code to its family object and gives CTravikVideo a start that retries for
 * ownership when no video input is reported.
 */
#include "tvcard/hardware/video_families.h"

namespace qv {

using namespace std::chrono_literals;

bool CTravikVideo::Start() {
  constexpr int OwnerTries = 5;
  if (!CWdrkVideo::Start()) return false;
  // A client's GetVideoSource asks the owner over the bus, so messages must already run; 0 means
  // no input became known.
  if (IsOwner() || GetVideoSource() != 0) return true;
  StopMessages();
  Disconnect();
  for (int attempt = 0; attempt < OwnerTries; ++attempt) {
    if (Attach()) return StartMessages();
    Sleep(1000ms);
  }
  return false;
}

std::unique_ptr<CWdrkVideo> MakeWdrkVideo(std::int32_t hardwareType, TWdrkSeams seams) {
  switch (hardwareType) {
    case htVexaPci:
      return std::make_unique<CUlvaneVideo>(std::move(seams));
    case htVexaSat:
      return std::make_unique<CSkorelVideo>(std::move(seams));
    case htVexaTravik:
      return std::make_unique<CTravikVideo>(std::move(seams));
    case htVexaDeluxeUsb:
      return std::make_unique<COmbrixVideo>(std::move(seams));
    default:
      return nullptr;
  }
}

}  // namespace qv
