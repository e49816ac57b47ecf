/*
 * Gives each test stored listings on disk, real marks and settings, and fakes for voice, screens
 * and clipboard, tied together by one TViewServices. The constructor works in order of need: the
 * channel file is copied into the temporary folder, then loaded, and only then can the group and
 * the broadcast take channel ids. A test adjusts cast_, screens_ or the result of Services(),
 * calls MakeWindow and shows cast_ in the window. What the window sends out lands in posted_ or
 * broadcasts_ for the test to read.
 */
#pragma once
// The detail window on its own: the shipped skin and language, a channel set-up of demo
// channels, user settings, an empty marks store, a speech output on a fake voice, a start
// window that records what it is posted, one screen of 1280 x 1024 with a work area of
// 1280 x 984, and a broadcast of the first channel; one channel group holds them all.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tv_dat.h"
#include "foundation/settings/user.h"
#include "foundation/support/language.h"
#include "grid/colors/browser_data_set.h"
#include "platform/core/messages.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/gui_test_harness.h"
#include "platform/gui/screens.h"
#include "platform/gui/service_slot.h"
#include "platform/speech/fake_voice.h"
#include "recording/marks/remarks.h"
#include "shell/detail/frm_detail.h"
#include "shell/speech/speech.h"
#include "tools/listings/stored_listings.h"
#include "ui/skin/skin_new.h"
#include "ui/window/tests/standard_look.h"

namespace qv::test {

constexpr int DemoDay = 46372;  // Wednesday 16.12.2026

struct TPosted {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
};

class DetailWindowTest : public ::testing::Test {
protected:
  DetailWindowTest() {
    TestApplication();
    listings::TListingsOptions options;
    options.Channels = 3;
    options.Days = 1;
    options.FirstDay = DemoDay;
    listings_ = listings::CopyStoredListings(folder_.path().toStdString(), options);
    channels_.ChannelFiles = {listings_.ChannelFile};
    EXPECT_TRUE(channels_.LoadChannelFiles());
    TIntObjList* all = channels_.AddGroup("Alle Sender");
    for (int i = 0; i < channels_.GetChannelCount(); ++i)
      all->AddObject(channels_.GetChannel(i)->ID, channels_.GetChannel(i));
    dataSet_.LoadColorSets({BuiltInColorSetLine});
    dataSet_.SelectColorSet(7);
    UseStandardSkin(skin_);
    EXPECT_TRUE(UseShippedLanguage(language_));
    screens_.monitors = {{{0, 0, 1280, 1024}, {0, 0, 1280, 984}, true}};
    startWindow_ = AllocateHWnd([this](UINT msg, WPARAM w, LPARAM l) {
      posted_.push_back({msg, w, l});
      return LRESULT{0};
    });
    cast_.ChannelId = channels_.GetChannel(0)->ID;
    cast_.CastId = 4711;
    // Times are days with the clock as a fraction: 20.25 / 24 is 20:15 and 21.75 / 24 is 21:45, so
    // the broadcast runs 90 minutes.
    cast_.Start = DemoDay + 20.25 / 24;
    cast_.Stop = DemoDay + 21.75 / 24;
    cast_.Title = "Der Schatz im Silbersee";
    cast_.ShortDescription = "Western, Deutschland 1962";
    cast_.LongDescription = "Old Shatterhand und Winnetou jagen eine Bande, die den Schatz im Silbersee sucht.";
    cast_.Actors = "Lex Barker, Pierre Brice";
  }
  ~DetailWindowTest() override {
    // The window goes first because its services hold startWindow_ and pointers to the members;
    // the handle is freed only when the window can no longer post to it.
    window_.reset();
    DeallocateHWnd(startWindow_);
    WindowServices() = {};
  }

  TViewServices Services() {
    TViewServices s;
    s.Settings = &user_;
    s.Channels = &channels_;
    s.Remarks = &remarks_;
    s.DataSet = &dataSet_;
    s.Language = &language_;
    s.Skin = &skin_;
    s.Speech = &speech_;
    s.StartWindow = startWindow_;
    // Keeps the name and the WPARAM; the LPARAM is dropped, so tests cannot check it.
    s.Broadcast = [this](const std::string& name, WPARAM w, LPARAM) { broadcasts_.push_back({name, w}); };
    return s;
  }

  TfrmDetail& MakeWindow(TViewServices services) {
    window_ = std::make_unique<TfrmDetail>(std::move(services));
    return *window_;
  }
  TfrmDetail& MakeWindow() { return MakeWindow(Services()); }

  // The shown window after its queued layout ran.
  void Settle() {
    // Work done in one round can queue more for the next, so both queues are run in turn three
    // times.
    for (int i = 0; i < 3; ++i) {
      ProcessMessages();
      QApplication::processEvents();
    }
  }

  // Calls the key handler directly, so the window needs no focus; MakeWindow must have run before.
  void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { window_->FormKeyDown(key, modifiers); }

  QTemporaryDir folder_;
  listings::TListingsResult listings_;
  TChSetup channels_;
  TUser user_;
  TRemarks remarks_;
  TTVBrowserDataSet dataSet_;
  TSkinNew skin_;
  TLanguage language_;
  TFakeVoice* voice_ = nullptr;
  // The factory hands the voice over and keeps a plain pointer to it, so voice_ is null until the
  // factory has run. voice_ is declared before speech_, so its initialiser cannot wipe a pointer
  // set while speech_ is being built.
  TSpeech speech_{[this] {
    auto voice = std::make_unique<TFakeVoice>();
    voice->Voices = {{"Anna", "Female"}};
    voice_ = voice.get();
    return voice;
  }};
  TFakeScreens screens_;
  ScopedService<TScreens> screensInstalled_{screens_};
  TFakeClipboard clipboard_;
  ScopedService<TClipboard> clipboardInstalled_{clipboard_};
  HWND startWindow_ = 0;
  std::vector<TPosted> posted_;
  std::vector<std::pair<std::string, WPARAM>> broadcasts_;
  TTVDat cast_;
  std::unique_ptr<TfrmDetail> window_;
};

}  // namespace qv::test
