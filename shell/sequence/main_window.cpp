/*
 * Shows a plain window that talks to the rest of the program through a message handle. The
 * constructor publishes that handle and registers it with the channel setup, whose
 * WM_QV_CHANNELSETUP message makes ShowState list the channels anew. DetachServices ends the
 * registration and also runs from the destructor.
 */
#include "shell/sequence/main_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>

#include "platform/core/program_messages.h"
#include "shell/services/global_services.h"

namespace qv {

TfrmMain::TfrmMain(QWidget* owner) : QWidget(owner, Qt::Window) {
  // The callback captures this, so the destructor has to free the handle.
  handle_ = AllocateHWnd([this](UINT msg, WPARAM w, LPARAM l) { return WindowProc(msg, w, l); });
  MainWindowHandle = handle_;
  setWindowTitle(QString::fromStdString(GlobalModifier ? GlobalModifier->ProductTitle : GlobalProductName));
  labTitle = new QLabel(windowTitle(), this);
  QFont font = labTitle->font();
  font.setPointSize(font.pointSize() * 2);
  font.setBold(true);
  labTitle->setFont(font);
  labState = new QLabel(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(labTitle);
  layout->addWidget(labState);
  layout->addStretch();
  labState->setWordWrap(true);
  // Registered once labState exists, because a setup message leads to ShowState, which writes to
  // it.
  if (GlobalChannelSetup) GlobalChannelSetup->RegisterWindow(handle_);
  ShowState();
}

TfrmMain::~TfrmMain() {
  DetachServices();
  DeallocateHWnd(handle_);
  // Another window may have published its own handle since, and that one must stay.
  if (MainWindowHandle == handle_) MainWindowHandle = 0;
}

bool TfrmMain::LoadWindowPosEx(int WidthPercent, int HeightPercent, int MaxWidth, int MaxHeight) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return false;
  const QRect area = screen->availableGeometry();
  int width = area.width() * WidthPercent / 100;
  int height = area.height() * HeightPercent / 100;
  // A limit of 0 or less does not apply. On a work area 1920 wide, 80 percent gives 1536; a
  // MaxWidth of 1200 cuts that and leaves 360 on each side.
  if (MaxWidth > 0) width = std::min(width, MaxWidth);
  if (MaxHeight > 0) height = std::min(height, MaxHeight);
  setGeometry(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2, width, height);
  return false;
}

void TfrmMain::DetachServices() {
  if (GlobalChannelSetup) GlobalChannelSetup->UnregisterWindow(handle_);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  PostMessage(StartWindowHandle, WM_QV_MAINCLOSED, AllOnesWParam, AllOnesLParam);
  // Ignoring the event keeps the window open; what happens next is up to the receiver of the
  // message.
  event->ignore();
}

LRESULT TfrmMain::WindowProc(UINT Msg, WPARAM /*WParam*/, LPARAM /*LParam*/) {
  if (Msg == WM_QV_CHANNELSETUP) ShowState();
  return 0;
}

void TfrmMain::ShowState() {
  QStringList names;
  if (GlobalChannelSetup) {
    for (int i = 0; i < GlobalChannelSetup->GetChannelCount(); ++i) {
      names << QString::fromStdString(GlobalChannelSetup->GetChannel(i)->NameShort);
    }
  }
  labState->setText(names.join(QStringLiteral(" \u00b7 ")));
}

}  // namespace qv
