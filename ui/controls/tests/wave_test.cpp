/*
 * Runs the sound player against a fake sound service that records plays and stops, so no device is
 * needed. The fake is installed before the player is used, because the player looks the service up
 * at each call.
 */
#include "ui/controls/wave.h"

#include "platform/gui/sound.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(WaveTest, PlaysFilesWithThePlatformFlagsOfItsOptions) {
  TFakeSound sound;
  ScopedService<TSound> installed(sound);
  TWave wave;
  wave.SetWaveName("/sounds/ding.wav");
  struct Case {
    TWaveOptions options;
    unsigned flags;
  };
  // Synchronous play has no flag of its own: leaving out woSync adds SND_ASYNC, so options 0 still
  // give one flag.
  for (const Case c : {Case{woSync | woNoDefault | woNoStop, SND_NODEFAULT | SND_NOSTOP}, Case{woNoDefault, SND_ASYNC | SND_NODEFAULT},
                       Case{woLoop, SND_ASYNC | SND_LOOP}, Case{0, SND_ASYNC}}) {
    wave.Options = c.options;
    EXPECT_TRUE(wave.Play());
    EXPECT_EQ(sound.plays.back().flags, c.flags) << int(c.options);
    EXPECT_EQ(sound.plays.back().sound, "/sounds/ding.wav");
  }
  wave.Stop();
  EXPECT_EQ(sound.stops, 1);
  sound.playResult = false;
  EXPECT_FALSE(wave.Play());
}

TEST(WaveTest, WithoutAnOutputDeviceOrResourceNothingPlays) {
  TFakeSound sound;
  sound.devices = 0;
  ScopedService<TSound> installed(sound);
  TWave wave;
  wave.SetWaveName("/sounds/ding.wav");
  EXPECT_FALSE(wave.Play());
  sound.devices = 2;
  wave.WhereWave = TWhereWave::wwInExe;
  EXPECT_FALSE(wave.Play());
  EXPECT_TRUE(sound.plays.empty());
}

TEST(WaveTest, LongNamesAreCutToTheBuffer) {
  TWave wave;
  EXPECT_EQ(wave.Options, woSync | woNoDefault | woNoStop);
  wave.SetWaveName(std::string(300, 'a'));
  EXPECT_EQ(wave.WaveName().size(), TWave::MaxWaveNameLength);
  // Characters, not bytes: an umlaut is one character.
  wave.SetWaveName(std::string(254, 'a') + "\xC3\xA4\xC3\xB6");
  // 254 letters and the first umlaut make 255 characters in 256 bytes; the second umlaut is cut
  // whole.
  EXPECT_EQ(wave.WaveName(), std::string(254, 'a') + "\xC3\xA4");
}

}  // namespace
}  // namespace qv
