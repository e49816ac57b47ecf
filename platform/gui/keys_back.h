#pragma once
// Hands the keyboard back to the window that had it when the guard was made, once the dialog
// that took it has gone: a window manager does that, but without one the keys went nowhere.
#include <QPointer>
#include <QWidget>

namespace qv {

class TKeysBack {
public:
  TKeysBack();
  ~TKeysBack();
  TKeysBack(const TKeysBack&) = delete;
  TKeysBack& operator=(const TKeysBack&) = delete;

private:
  QPointer<QWidget> window_;
};

}  // namespace qv
