/*
 * Keeps a sound file's name and passes it, with its options turned into platform flags, to the
 * shared sound service.
 */
#include "ui/controls/wave.h"

#include "platform/core/text.h"
#include "platform/gui/sound.h"

namespace qv {

void TWave::SetWaveName(const std::string& name) { waveName_ = Utf8Left(name, MaxWaveNameLength); }

bool TWave::Play() const {
  if (Sound().OutputDeviceCount() == 0) return false;
  // The program module carries no sound resources.
  if (WhereWave == TWhereWave::wwInExe) return false;
  unsigned flags = 0;
  // The one inverted test: the option names synchronous play, the platform flag asynchronous.
  if (!(Options & woSync)) flags |= SND_ASYNC;
  if (Options & woNoDefault) flags |= SND_NODEFAULT;
  if (Options & woLoop) flags |= SND_LOOP;
  if (Options & woNoStop) flags |= SND_NOSTOP;
  return Sound().Play(waveName_, flags);
}

void TWave::Stop() const { Sound().Stop(); }

}  // namespace qv
