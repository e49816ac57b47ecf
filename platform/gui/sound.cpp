#include "platform/gui/sound.h"

#include <memory>

#include <QAudioDevice>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace qv {
namespace {

// Wave files through Qt Multimedia. One sound at a time, as the platform's sound call plays:
// a new sound ends the one playing unless SND_NOSTOP asks to leave it alone. Only files are
// sounds here; there are no registered sound aliases and no default sound to fall back on.
class TMultimediaSound : public TSound {
public:
  int OutputDeviceCount() const override { return static_cast<int>(QMediaDevices::audioOutputs().size()); }

  bool Play(const std::string& sound, unsigned flags) override {
    if ((flags & SND_NOSTOP) && effect_ && effect_->isPlaying()) return false;
    const QFileInfo file(QString::fromStdString(sound));
    if (sound.empty() || !file.isFile() || !file.isReadable() || !QCoreApplication::instance()) return false;
    Stop();
    effect_ = std::make_unique<QSoundEffect>();
    effect_->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    effect_->setLoopCount((flags & SND_LOOP) ? QSoundEffect::Infinite : 1);
    effect_->play();
    if (flags & SND_ASYNC) return effect_->status() != QSoundEffect::Error;
    return WaitUntilDone();
  }

  void Stop() override {
    if (effect_) effect_->stop();
    effect_.reset();
  }

private:
  // Synchronous play: the events run until the sound has started and ended, or could not be
  // decoded.
  bool WaitUntilDone() {
    QEventLoop loop;
    bool started = effect_->isPlaying();
    QObject::connect(effect_.get(), &QSoundEffect::statusChanged, &loop, [&] {
      if (effect_->status() == QSoundEffect::Error) loop.quit();
    });
    QObject::connect(effect_.get(), &QSoundEffect::playingChanged, &loop, [&] {
      if (effect_->isPlaying()) started = true;
      else if (started) loop.quit();
    });
    if (effect_->status() != QSoundEffect::Error) loop.exec();
    const bool played = effect_->status() != QSoundEffect::Error;
    effect_.reset();
    return played;
  }

  std::unique_ptr<QSoundEffect> effect_;
};

}  // namespace

TSound& TSound::Default() {
  static TMultimediaSound sound;
  return sound;
}

}  // namespace qv
