#pragma once
// TfrmWellcome: the welcome window of a first start. Its pages come from the edition's welcome
// script through the page-script engine; the window fills and reads the controls the script
// names: the language, the country with its postal code, the kind of internet connection, the
// import of an older installation and the background download. Cancel on the first page (or
// closing the window) ends the start.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QDialog>

#include "platform/core/messages.h"
#include "shell/sequence/start_host.h"

class QLabel;

namespace qv {

class TScriptmanager;

class TfrmWellcome : public QDialog {
public:
  // Client size before the script sets its own.
  static constexpr int FormWidth = 607, FormHeight = 366;
  // More day files than this and the page that offers the download is left out.
  static constexpr int FewDayFiles = 10;
  static constexpr std::int32_t CaptionText = 114060000;

  explicit TfrmWellcome(QWidget* Owner = nullptr);
  ~TfrmWellcome() override;

  // The postal code stored in the settings (0: none), offered when the country has postal codes.
  void SetPostalCode(std::int32_t PostalCode) { postalCode_ = PostalCode; }
  // Prepares the pages, shows the window modally and, on OK, reads what the user chose.
  TWelcomeResult Execute();

  HWND Handle() const { return handle_; }
  TScriptmanager& Engine() const { return *engine_; }

  // The form's pictures: the background and the sources of the script's "loadfrom" lines, and
  // the edition's two logos.
  QLabel* Image1;
  QLabel* imgBrandmark;
  QLabel* imgAffiliate;

  // Runs the import window; true when it imported something.
  std::function<bool(QWidget* Owner)> RunImport;
  // The day files the cache knows.
  std::function<int()> DayFileCount;

  // The handlers of the script's controls.
  void PageDone(const std::string& PageName);
  void CountryChanged();
  void ImportOlder();
  void LoadBehind();

protected:
  void showEvent(QShowEvent* event) override;

private:
  LRESULT WindowProc(UINT Msg, WPARAM WParam, LPARAM LParam);
  void PlaceLogos();
  void Prepare();
  TWelcomeResult Apply() const;

  HWND handle_ = 0;
  std::unique_ptr<TScriptmanager> engine_;
  std::int32_t postalCode_ = 0;
  bool imported_ = false;
  bool started_ = false;
};

}  // namespace qv
