/*
 * Brings each channel's logo from the folder or the download queue into its picture. CheckLogos
 * loads current files, removes outdated ones and queues the fetches; LogoJobDone stamps and loads
 * what arrives. Both set RepaintAt, where 0 means that no message is due, and Tick posts the
 * message once that time has passed.
 */
#include "download/logos/logo_manager.h"

#include <filesystem>

#include "download/logos/channel_logo.h"
#include "download/queue/downloader.h"
#include "foundation/files/path_utils.h"
#include "foundation/listings/ch_setup.h"
#include "foundation/settings/user.h"
#include "foundation/time/file_date.h"
#include "platform/core/program_messages.h"
#include "platform/core/web_address.h"

namespace qv {
namespace {

// Loads the file into the channel's picture, made when it has none; false (the picture as it
// was) when the file does not load.
bool LoadLogo(TChannel& channel, const std::string& path) {
  // The file is read into a picture of its own first, so a failed load cannot damage the one the
  // channel has.
  auto picture = std::make_unique<TExtPicture>();
  try {
    picture->LoadFromFile(path);
  } catch (const std::exception&) {
    return false;
  }
  if (channel.Logo) {
    channel.Logo->AssignWithName(*picture, picture->FileName);
  } else {
    channel.Logo = std::move(picture);
  }
  return true;
}

}  // namespace

void TLogoManager::CheckLogos(bool Download) {
  if (!ChannelSetup) return;
  bool loaded = false;
  for (int i = 0; i < ChannelSetup->GetChannelCount(); ++i) {
    TChannel* channel = ChannelSetup->GetChannel(i);
    if (!channel || ChannelLogoURL(*channel).empty()) continue;
    const std::string name = ChannelLogoFileName(*channel);
    if (name.empty()) continue;
    const std::string path = AddTrailingBackslash(LogoFolder) + name;
    bool current = false;
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
      // Equal dates must count as current, because LogoJobDone gives a fetched file exactly the
      // channel's date.
      if (FileDateTime(path) >= ChannelLogoDate(*channel)) {
        current = true;
        if (!channel->Logo && LoadLogo(*channel, path)) loaded = true;
      } else {
        std::filesystem::remove(path, error);
      }
    }
    if (current || !Download || !Downloader) continue;
    const TLogoAddress address = SplitLogoURL(ChannelLogoURL(*channel));
    if (address.BaseURL.empty()) continue;
    TDOB* job = Downloader->AddJob(WithWebScheme(address.BaseURL), address.FileName, path);
    job->Channel = channel;
    // The channel is found again by its id when the logo comes: the set-up may have been read
    // anew meanwhile.
    job->Tag = channel->ID;
    job->OnDone = [this, alive = std::weak_ptr<int>(alive_)](TDownloader*, TDOB* done) {
      if (!alive.expired()) LogoJobDone(done);
    };
  }
  // A message that is already due keeps its time.
  if (loaded && RepaintAt == 0) RepaintAt = UserClockNow();
}

void TLogoManager::LogoJobDone(TDOB* Job) {
  // Job->Channel is only tested for being set and never followed, since the channel it pointed to
  // may be gone.
  if (Job->State != jsDone || !Job->Channel || !ChannelSetup) return;
  try {
    TChannel* channel = ChannelSetup->FindChannel(Job->Tag, 0);
    if (!channel) return;
    // Without this stamp the next check would compare the channel's date with the time of the
    // download.
    SetFileDateTime(Job->TargetFile, ChannelLogoDate(*channel));
    LoadLogo(*channel, Job->TargetFile);
    // The first logo fixes the time and later ones do not push it back, so a long run of downloads
    // cannot hold up the message.
    if (RepaintAt == 0) RepaintAt = UserClockNow() + RepaintDelay;
  } catch (const std::exception&) {
    // The next daily check tries again.
  }
}

void TLogoManager::Tick() {
  const TDateTime now = UserClockNow();
  // CheckRequested stays set, so one request leads to a check each day. With LastCheck at 46000.4,
  // a tick at 46000.5 compares 45999.5 and does nothing; a LastCheck of 0 passes at once.
  if (CheckRequested && now - CheckInterval > LastCheck && now - StartDelay > StartTime) {
    LastCheck = now;
    CheckLogos(true);
  }
  if (RepaintAt > 0 && RepaintAt < now) {
    RepaintAt = 0;
    PostToWindows(WM_QV_LOGOSCHANGED, 1, 1);
  }
}

}  // namespace qv
