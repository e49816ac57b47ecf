#pragma once
// TfrmOverlayInfo: a small borderless window on top of all others that shows, for one channel,
// the broadcast running now in three bands: its title, the channel with start and end, and the
// beginning of its short text. It asks the day-file cache for the channel's day and closes
// itself after its display time and frees itself. Outside programs open it through ShowCastInfo.
#include <cstdint>
#include <functional>
#include <memory>

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "foundation/base/geometry.h"

namespace qv {

class TChSetup;
class TGradient;
class TTVDat;
class TVD;
class TVDSocket;

struct TOverlayInfoServices {
  TChSetup* Channels = nullptr;  // GlobalChannelSetup
  TVDSocket* Cache = nullptr;    // GlobalVDSocket; none: the window asks nobody for data
  // The detail window for a broadcast (a copy is kept there).
  std::function<void(const TTVDat& Cast)> ShowDetail;
};

class TfrmOverlayInfo : public QWidget {
public:
  static constexpr int FontMin = 4, FontMax = 120, ShortFontMax = 100;
  static constexpr int ShowTimeMin = 1, ShowTimeMax = 300;
  static constexpr int ShortTextLength = 60;

  explicit TfrmOverlayInfo(TOverlayInfoServices Services);
  ~TfrmOverlayInfo() override;

  TGradient* Gradient1;
  QLabel* labTitel;
  TGradient* Gradient2;
  QLabel* labTime;
  TGradient* Gradient3;
  QLabel* labShort;
  QTimer* CloseTimer;

  // The channel's running broadcast at X, Y (below 1: centred on that axis) for ShowTime seconds
  // (1 to 300), the texts' sizes made from FontSize and limited each; restarts the close timer.
  void ShowChannel(std::int32_t ChannelId, int X, int ShowTime, int FontSize, int Y);
  // The data base's change event: the running broadcast, the bands, place and shape.
  void DataChanged();

  TVD& Data() { return *data_; }
  // A copy of the broadcast shown: the cache may drop its record while the window is open.
  const TTVDat* Shown() const { return shown_.get(); }
  std::int32_t ChannelId() const { return channelId_; }
  // The window's shape: one rounded rectangle per band.
  const QRegion& Shape() const { return shape_; }

  void CloseTimerTimer();
  void labTitelClick();

protected:
  void mousePressEvent(QMouseEvent* Event) override;
  // The window leaves its cell at once and frees itself.
  void closeEvent(QCloseEvent* Event) override;

private:
  void LayoutBands();
  void PlaceOnScreen();
  void ApplyRegion();

  TOverlayInfoServices services_;
  std::unique_ptr<TVD> data_;
  std::unique_ptr<TTVDat> shown_;
  std::int32_t channelId_ = 0;
  int x_ = 0, y_ = 0;
  QRegion shape_;
};

// The screen the window shows on: the primary monitor's bounds.
TRect OverlayScreen();

// The one window while it is open; null otherwise.
inline TfrmOverlayInfo* OverlayInfoWindow = nullptr;

}  // namespace qv
