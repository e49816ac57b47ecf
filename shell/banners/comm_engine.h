#pragma once
// TCommEngine fills the main window's advertising places: the banner strip (one or two
// pictures, or a web page) and the full-size and news pages. The source list cmzSources.dat
// in the temporary folder says what to show; the download run brings newer lists. Banner files
// are fetched through the download queue into the same folder and shown from there; web pages
// and their pictures are fetched into memory and shown by a view that runs no scripts. Flash
// banners are not played. Main thread only.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QLabel>
#include <QPointer>

#include "foundation/graphics/ext_picture.h"
#include "shell/banners/banner_sources.h"
#include "shell/banners/html_view.h"

namespace qv {

class TDownloader;
class TDOB;

class TCommEngine : public TBannerSources {
public:
  using TSourcesParsed = std::function<void(TCommEngine* Sender, bool Banner1IsFlash)>;
  using TBannerChanged = std::function<void(TCommEngine* Sender, bool HasLink)>;

  // What the banner place shows.
  enum : std::uint8_t { bkNothing = 0, bkPictures = 1, bkFlash = 2, bkWebPage = 3 };
  // How the web banner's last load ended: 1 loaded, 2 failed (hidden), 3 shown.
  enum : std::uint8_t { wsNone = 0, wsLoaded = 1, wsFailed = 2, wsShown = 3 };

  static constexpr const char* SourcesFileName = "cmzSources.dat";
  static constexpr const char* DefaultSourcesKey = "quabnowelf";
  static constexpr TDateTime WebReloadInterval = 0.0013889;  // 2 minutes
  static constexpr TDateTime CacheDays = 30;

  TSourcesParsed OnSourcesParsed;
  TBannerChanged OnBannerChanged;
  std::unique_ptr<TExtPicture> DefaultPicture = std::make_unique<TExtPicture>();
  // The key cmzSources.dat is enciphered under: a setting, every edition starting from the
  // same default.
  std::string SourcesKey = DefaultSourcesKey;
  std::vector<std::string> Sources;
  std::vector<std::string> NewSources;
  bool Loaded = false;
  QWidget* PlacePanel = nullptr;
  // The web banner's address and the time it was last loaded.
  std::string WebUrl;
  TDateTime LastWebLoad = 0;
  std::uint8_t WebState = wsNone;
  std::uint8_t BannerKind = bkNothing;
  // Set by ApplyNewSources when a new list brings new content; never cleared.
  bool PlaceChanged = false, FullsizeChanged = false, NewsChanged = false;
  TColor DefaultColor = clNone;
  bool PlaceEnabled = true, FullsizeEnabled = true, NewsEnabled = true;

  // Set by the creator: the temporary folder (none: nothing is read, kept or fetched), the
  // edition kind the sections are read for, the queue the files come through (none: nothing
  // is fetched).
  std::string TempFolder;
  int EditionKind = 0;
  TDownloader* Downloader = nullptr;
  // Chooses among the root addresses of a relative file name.
  std::mt19937 Random{std::random_device{}()};

  TCommEngine();
  // Clears the cache of files older than 30 days.
  ~TCommEngine();
  TCommEngine(const TCommEngine&) = delete;
  TCommEngine& operator=(const TCommEngine&) = delete;

  // Bind a place (or none); the control replaced is released first.
  void SetPlaceBrowser(THtmlView* Browser);
  void SetBanner1Image(QLabel* Image);
  void SetBanner2Image(QLabel* Image);
  void SetFullsizeBrowser(THtmlView* Browser);
  void DetachControls();
  THtmlView* PlaceBrowser() const { return placeBrowser_; }
  QLabel* Banner1Image() const { return banner1_; }
  QLabel* Banner2Image() const { return banner2_; }
  THtmlView* FullsizeBrowser() const { return fullsizeBrowser_; }

  void SetPlaceEnabled(bool Value);
  void SetFullsizeEnabled(bool Value) { FullsizeEnabled = Value; }
  void SetNewsEnabled(bool Value) { NewsEnabled = Value; }

  // Reads cmzSources.dat when there is one (a damaged one is ignored) and parses it.
  void LoadSources();
  void SaveSources();
  void ParseSources();
  // Parses when needed, then shows the banners and fetches what is missing.
  bool ShowAll();
  void ShowBanners(bool Fetch);
  void ShowNews();
  void ShowFullsizeComz();
  // Loads the web banner again when the last load is more than 2 minutes old.
  void RefreshWebBanner();
  void ApplyPlaceColor();
  void OpenBannerLink();
  // Takes the list a download brought, saves and parses it and sets the change flags.
  void ApplyNewSources();
  void CleanCache();

  // The address a file of the list is fetched from: its own folder for a full address, a
  // random root address for a relative name.
  std::string GetSourceBase(const std::string& Name);
  // The web page address of a file of the list.
  std::string GetSourceUrl(const std::string& Name);
  // The cached copy of a file of the list: the temporary folder plus its file-name part alone.
  std::string CachePath(const std::string& Name) const;

private:
  void ReleasePicture(QLabel* Image);
  void ReleaseBrowser(THtmlView* Browser);
  void BindPictureClick(QLabel* Image);
  void BannerClick(QLabel* Sender);
  // Shows the cached file at left, 0 in its natural size; false when it is missing or does not
  // load as a picture of its kind.
  bool ShowPictureFile(QLabel* Image, const std::string& Name, int Left);
  void ShowPicture(QLabel* Image, const TExtPicture& Picture, int Left, const std::string& GifFile);
  void ShowPictureBanner(QLabel* Image, const std::string& Name, int Left, bool Fetch);
  void Fetch(const std::string& Name);
  void DownloadDone(TDOB* Job);
  void LoadPage(THtmlView* Browser, const std::string& Url);
  void PageDone(THtmlView* Browser, const std::string& Url, TDOB* Job);
  // Fetches the page's pictures from their addresses and hands them to the view.
  void FetchPictures(THtmlView* Browser);
  void UpdatePlaces();
  void SetPanelColor(TColor Color);

  // The window owns the controls and may free them before it unbinds them.
  QPointer<THtmlView> placeBrowser_;
  QPointer<THtmlView> fullsizeBrowser_;
  QPointer<QLabel> banner1_;
  QPointer<QLabel> banner2_;
  // Queue jobs outlive the engine; their hooks check it still lives.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace qv
