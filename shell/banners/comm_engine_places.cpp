// The banner engine's places on screen: pictures, web pages, fetching, clicks and visibility.
#include <filesystem>

#include <QMovie>
#include <QPalette>
#include <QPixmap>
#include <QStringDecoder>

#include "download/queue/downloader.h"
#include "foundation/files/path_utils.h"
#include "foundation/settings/user.h"
#include "foundation/time/file_date.h"
#include "platform/core/text.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/control_mouse.h"
#include "platform/gui/qt_color.h"
#include "platform/gui/shell_open.h"
#include "shell/banners/comm_engine.h"

namespace qv {
namespace {

// Decides by the ending alone, ignoring case; names such as "a.jpeg" are not taken as pictures.
bool IsPictureName(const std::string& name) {
  const std::string lower = LowerCaseAscii(name);
  return lower.ends_with(".gif") || lower.ends_with(".jpg") || lower.ends_with(".png");
}

// A page from outside in the charset it names, else UTF-8.
QString DecodePage(const std::vector<std::uint8_t>& bytes) {
  const QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QStringDecoder decoder = QStringDecoder::decoderForHtml(data);
  // Not valid when the page names a charset Qt has no decoder for.
  if (decoder.isValid()) return decoder.decode(data);
  return QString::fromUtf8(data);
}

}  // namespace

// Also removes the click handler, which holds a plain pointer to the engine and must not outlive
// it.
void TCommEngine::ReleasePicture(QLabel* Image) {
  if (!Image) return;
  if (QMovie* movie = Image->movie()) {
    movie->stop();
    Image->setMovie(nullptr);
    delete movie;
  }
  Image->clear();
  TControlMouse::Of(Image).OnMouseDown = nullptr;
}

void TCommEngine::ReleaseBrowser(THtmlView* Browser) {
  if (Browser) Browser->clear();
}

// Binding the same view again keeps its page. If the window has already freed the old view, the
// QPointer is null and the release does nothing.
void TCommEngine::SetPlaceBrowser(THtmlView* Browser) {
  if (placeBrowser_ != Browser) ReleaseBrowser(placeBrowser_);
  placeBrowser_ = Browser;
}

void TCommEngine::SetFullsizeBrowser(THtmlView* Browser) {
  if (fullsizeBrowser_ != Browser) ReleaseBrowser(fullsizeBrowser_);
  fullsizeBrowser_ = Browser;
}

void TCommEngine::SetBanner1Image(QLabel* Image) {
  if (banner1_ != Image) ReleasePicture(banner1_);
  banner1_ = Image;
}

void TCommEngine::SetBanner2Image(QLabel* Image) {
  if (banner2_ != Image) ReleasePicture(banner2_);
  banner2_ = Image;
}

void TCommEngine::DetachControls() {
  SetPlaceBrowser(nullptr);
  SetBanner1Image(nullptr);
  SetBanner2Image(nullptr);
  SetFullsizeBrowser(nullptr);
}

// Switching off clears the page through RefreshWebBanner; switching on loads it there if it is
// due.
void TCommEngine::SetPlaceEnabled(bool Value) {
  if (PlaceEnabled == Value) return;
  PlaceEnabled = Value;
  RefreshWebBanner();
}

void TCommEngine::SetPanelColor(TColor Color) {
  if (!PlacePanel || Color == clNone) return;
  QPalette palette = PlacePanel->palette();
  palette.setColor(QPalette::Window, ToQColor(Color));
  PlacePanel->setPalette(palette);
  // Without this a child widget does not paint its own palette background.
  PlacePanel->setAutoFillBackground(true);
}

void TCommEngine::ApplyPlaceColor() { SetPanelColor(PlaceColor != clNone ? PlaceColor : DefaultColor); }

void TCommEngine::BindPictureClick(QLabel* Image) {
  TControlMouse::Of(Image).OnMouseDown = [this](QWidget* sender, TMouseButton button, int, int) {
    if (button == TMouseButton::mbLeft) BannerClick(static_cast<QLabel*>(sender));
  };
}

void TCommEngine::BannerClick(QLabel* Sender) {
  const std::string& link = Sender == banner2_ ? Banner2Url : Banner1Url;
  if (!link.empty()) OpenWebAddress(link);
}

// A GIF is tried as a movie first and falls back to a still picture when Qt cannot play it. The
// label is the movie's parent, but ReleasePicture deletes it sooner, when the picture is replaced.
// Setting BannerKind here is what tells ShowBanners that a picture really appeared.
void TCommEngine::ShowPicture(QLabel* Image, const TExtPicture& Picture, int Left, const std::string& GifFile) {
  const TPixelBuffer& pixels = Picture.Pixels();
  auto* movie = GifFile.empty() ? nullptr : new QMovie(QString::fromStdString(GifFile), QByteArray(), Image);
  if (movie && movie->isValid()) {
    Image->setMovie(movie);
    movie->start();
  } else {
    delete movie;
    TBitmap bitmap;
    bitmap.Assign(pixels);
    Image->setPixmap(QPixmap::fromImage(bitmap.Image()));
  }
  // The size comes from the decoded picture, for movies as well, so the width is known before the
  // first frame is drawn.
  Image->setGeometry(Left, 0, pixels.Width(), pixels.Height());
  BindPictureClick(Image);
  BannerKind = bkPictures;
}

bool TCommEngine::ShowPictureFile(QLabel* Image, const std::string& Name, int Left) {
  const std::string path = CachePath(Name);
  TExtPicture picture;
  try {
    picture.LoadFromFile(path);
  } catch (const std::exception&) {
    return false;
  }
  // A file that loads without any pixels counts as not shown.
  if (picture.Pixels().Width() <= 0 || picture.Pixels().Height() <= 0) return false;
  ShowPicture(Image, picture, Left, picture.GetGraphicKind() == TPictureKind::Gif ? path : std::string());
  return true;
}

void TCommEngine::ShowPictureBanner(QLabel* Image, const std::string& Name, int Left, bool FetchMissing) {
  // Fetches only when the file is absent. One that exists but does not load is not queued again on
  // every showing; it gets another chance once CleanCache has removed it.
  if (!ShowPictureFile(Image, Name, Left) && FetchMissing && !std::filesystem::exists(CachePath(Name))) Fetch(Name);
  ApplyPlaceColor();
}

// Rebuilds the strip from nothing: old pictures go first, then the pictures, the web page and the
// default picture are considered in turn. The web page arrives later through PageDone, so until
// then BannerKind tells only about pictures.
void TCommEngine::ShowBanners(bool FetchMissing) {
  BannerKind = bkNothing;
  SetPanelColor(DefaultColor);
  ReleasePicture(banner1_);
  ReleasePicture(banner2_);
  // Banner 2 stands beside a banner 1, never alone. Flash banners are not played; their place
  // stays empty.
  if (!Banner1File.empty() && banner1_) {
    if (!Banner1IsFlash && IsPictureName(Banner1File)) ShowPictureBanner(banner1_, Banner1File, 0, FetchMissing);
    if (IsPictureName(Banner2File) && banner2_)
      ShowPictureBanner(banner2_, Banner2File, BannerKind == bkPictures ? banner1_->width() : 0, FetchMissing);
  }
  if (!PlaceFile.empty() && placeBrowser_) {
    // Kept because GetSourceUrl may pick another root next time, while PageDone compares against
    // this address. It is set even when the place is off, so that switching it on has something to
    // load.
    WebUrl = GetSourceUrl(PlaceFile);
    if (PlaceEnabled) {
      LoadPage(placeBrowser_, WebUrl);
      LastWebLoad = UserClockNow();
    }
  }
  if (Banner1File.empty() && PlaceFile.empty() && FullsizeFile.empty() && banner1_ && DefaultPicture) {
    ShowPicture(banner1_, *DefaultPicture, 0, {});
    // ShowPicture has just bound a click, but the default picture has no link to open.
    TControlMouse::Of(banner1_).OnMouseDown = nullptr;
    ApplyPlaceColor();
  }
  UpdatePlaces();
}

// Skips a file whose job is still under way, since ShowBanners may ask for it repeatedly. A
// finished or failed job does not block a new one.
void TCommEngine::Fetch(const std::string& Name) {
  if (!Downloader || TempFolder.empty()) return;
  const std::string target = CachePath(Name);
  for (const auto& job : Downloader->Jobs)
    if (job->TargetFile == target && job->State != jsDone && job->State != jsFailed) return;
  TDOB* job = Downloader->AddJob(WithWebScheme(GetSourceBase(Name)), ExtractUrlFileName(Name), target);
  job->OnDone = [this, alive = std::weak_ptr<int>(alive_)](TDownloader*, TDOB* done) {
    if (!alive.expired()) DownloadDone(done);
  };
}

void TCommEngine::DownloadDone(TDOB* Job) {
  if (Job->State != jsDone) return;
  // CleanCache reads this date as the file's age.
  SetFileDateTime(Job->TargetFile, ValidFrom);
  try {
    // Shows without fetching, so a finished download does not queue further picture files.
    ShowBanners(false);
  } catch (const std::exception&) {
    // The place stays as it was; the next ShowAll tries again.
  }
}

// The job has no target file, so the page comes back in its Stream. The view may be freed before
// that, which the QPointer notices.
void TCommEngine::LoadPage(THtmlView* Browser, const std::string& Url) {
  if (!Downloader || Url.empty()) return;
  const std::string file = ExtractUrlFileName(Url);
  TDOB* job = Downloader->AddJob(WithWebScheme(Url.substr(0, Url.size() - file.size())), file, {});
  QPointer<THtmlView> browser(Browser);
  job->OnDone = [this, browser, Url, alive = std::weak_ptr<int>(alive_)](TDownloader*, TDOB* done) {
    if (!alive.expired() && browser) PageDone(browser, Url, done);
  };
}

void TCommEngine::PageDone(THtmlView* Browser, const std::string& Url, TDOB* Job) {
  // True only for the place view and its current address; an answer for the full-size view must
  // not change the web banner's state.
  const bool place = Browser == placeBrowser_ && Url == WebUrl;
  // A view unbound since the request gets nothing.
  if (Browser != placeBrowser_ && Browser != fullsizeBrowser_) return;
  if (Job->State == jsDone && Job->Stream) {
    const QString page = DecodePage(*Job->Stream);
    Browser->SetHtml(page, WithWebScheme(Url));
    FetchPictures(Browser);
    if (!place) return;
    // These texts mark a browser's own error page, so the load counts as failed although the
    // download succeeded.
    if (page.contains("pagerrorImg") || page.contains("res://ieframe.dll")) {
      WebState = wsFailed;
    } else {
      WebState = wsShown;
      BannerKind = bkWebPage;
    }
  } else if (Job->State == jsFailed && place) {
    WebState = wsFailed;
  } else {
    return;
  }
  UpdatePlaces();
}

void TCommEngine::FetchPictures(THtmlView* Browser) {
  if (!Downloader) return;
  for (const std::string& address : Browser->PictureAddresses()) {
    const std::size_t folder = address.rfind('/') + 1;
    TDOB* job = Downloader->AddJob(WithWebScheme(address.substr(0, folder)), address.substr(folder), {});
    QPointer<THtmlView> browser(Browser);
    job->OnDone = [browser, address, alive = std::weak_ptr<int>(alive_)](TDownloader*, TDOB* done) {
      if (alive.expired() || !browser || done->State != jsDone || !done->Stream) return;
      const QImage picture = QImage::fromData(done->Stream->data(), static_cast<int>(done->Stream->size()));
      // The view is given the picture under the same address it listed.
      if (!picture.isNull()) browser->AddPicture(address, picture);
    };
  }
}

// Does nothing until ShowBanners has set WebUrl, which ParseSources clears.
void TCommEngine::RefreshWebBanner() {
  if (!placeBrowser_ || WebUrl.empty()) return;
  if (!PlaceEnabled) {
    ReleaseBrowser(placeBrowser_);
    return;
  }
  const TDateTime now = UserClockNow();
  if (now - LastWebLoad > WebReloadInterval) {
    LoadPage(placeBrowser_, WebUrl);
    // Stamped at the request, not at the answer, so a failing address is also tried at most once
    // per interval here.
    LastWebLoad = now;
  }
}

// Shares the full-size view with ShowFullsizeComz; whichever page arrives last stays on show.
void TCommEngine::ShowNews() {
  if (NewsEnabled && fullsizeBrowser_ && !NewsFile.empty()) LoadPage(fullsizeBrowser_, GetSourceUrl(NewsFile));
}

void TCommEngine::ShowFullsizeComz() {
  if (FullsizeEnabled && fullsizeBrowser_ && !FullsizeFile.empty()) LoadPage(fullsizeBrowser_, GetSourceUrl(FullsizeFile));
}

// Must run after each change of BannerKind or WebState, as visibility follows from them alone. The
// link reported to OnBannerChanged is that of banner 1, and only while pictures are shown.
void TCommEngine::UpdatePlaces() {
  if (placeBrowser_) placeBrowser_->setVisible(BannerKind == bkWebPage || WebState == wsLoaded);
  if (banner1_) banner1_->setVisible(BannerKind == bkPictures);
  if (banner2_) banner2_->setVisible(BannerKind == bkPictures);
  if (OnBannerChanged) OnBannerChanged(this, BannerKind == bkPictures && !Banner1Url.empty());
}

}  // namespace qv
