#pragma once
// The start sequence: creates every global service in its fixed order, wires their events to one
// another, loads the program's data step by step (each step logged and shown on the start
// display), checks the installation, runs the welcome window on a first start and chooses the
// start mode. It stops where a step sets Terminating; what was created stays for the shutdown.
#include <cstdint>
#include <string>

#include "shell/sequence/start_host.h"

namespace qv {

class TDownloader;
class TUser;

enum TStartMode : std::uint8_t { smMainWindow = 0, smMainWindowAndTray = 1, smTray = 2 };

void RunStartSequence(IStartHost& Host);

// The parts of the sequence, in order.
void CreateGlobalServices(IStartHost& Host);
void WireGlobalServices(IStartHost& Host);
void RunLoadingSteps(IStartHost& Host);

// The channel data reload after a download: the brand pack and the channel files are found and
// read again and the groups rebuilt; then the cache and the recorders take the new channel list;
// then the banner engine the brand pack's picture.
void ReloadBrandAndChannels();
void HandOutChannels();
void CopyBrandBannerPicture();

// The download queue's proxy values from the settings; the queue uses them while the proxy is on.
void TakeProxySettings(const TUser& Settings, TDownloader& Downloader);

// Tray with "-d"; else main window and tray when the settings keep the program in the tray.
TStartMode ComputeStartMode();
// The loaded language's text; empty before a language is loaded.
std::string LanguageText(std::int32_t Id);

}  // namespace qv
