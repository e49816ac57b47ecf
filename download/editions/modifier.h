#pragma once
// The edition object: which variant of the product runs. It gives titles and names, the brand
// pack it uses with its password, the index file with its key, colours, the feature switches
// that windows read to show or hide features, the rating painters of the grids and the pictures
// of the edition module, which it reads as a data file on the first request.
//
// The built-in keys and passwords are settings of the object with the values the data servers
// and brand packs are made with; every edition starts from the same defaults.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "download/editions/edition_defaults.h"
#include "foundation/graphics/color.h"
#include "foundation/graphics/ext_picture.h"
#include "foundation/listings/tv_dat.h"
#include "foundation/settings/edition_services.h"
#include "foundation/settings/index_key.h"
#include "platform/core/resource_module.h"
#include "platform/gui/canvas.h"

namespace qv {

class TLanguage;

class TModifier : public IEditionChannelGroups, public IEditionIndexFile {
public:
  using TKanumToChannel = std::function<std::int32_t(std::int32_t KanumId)>;
  using TProviderLogo = std::function<std::unique_ptr<TExtPicture>(const std::string& Name)>;

  TModifier();
  ~TModifier() override;
  TModifier(const TModifier&) = delete;
  TModifier& operator=(const TModifier&) = delete;

  // The edition module once loaded.
  std::unique_ptr<TResourceModule> ModuleHandle;
  // Set by the start sequence to the channel set-up's look-up; unset, a KANUM id is taken as
  // the channel id.
  TKanumToChannel OnKanumToChannel;
  std::uint8_t EditionNumber = 0;  // 0 standard, 2 media-centre edition
  std::string ModuleFileName;      // as stored ("Struct_KV.dll"); mapped to the native name to load
  std::string ProductTitle;        // replaces "{ProgramTitel}" in the language texts
  std::string ProductName;         // registry key below "\Software\Ostrel-Systems\", mutex name
  std::string EditionName;         // named in the log header
  std::string WebAddress;
  std::string ProviderName = "Klavo";
  std::uint16_t ForcedLanguage = 0;  // 0: the user's choice
  std::string SkinFiles;             // lines: the skin files to offer instead of the skin folder's
  std::string DefaultSkin = "standard.qvrskin";
  std::int32_t DefaultColorSet = 7;
  TColor BannerBoxColor = clNone;
  std::vector<std::string> WelcomeScript;
  std::string CalendarStyle;

  // Feature switches, 1 = on.
  std::uint8_t FeatureHelp = 1;
  std::uint8_t FeatureMaximize = 1;
  std::uint8_t FeatureMinimize = 1;
  std::uint8_t FeatureKeepWindowPos = 1;
  std::uint8_t ChannelChangeInfo = 1;
  std::uint8_t FeatureOptions = 1;
  std::uint8_t OptPageConnection = 1;
  std::uint8_t OptPageSkin = 1;
  std::uint8_t OptPageColors = 1;
  std::uint8_t OptPageBrowser = 1;
  std::uint8_t OptPageChannels = 1;
  std::uint8_t OptPageRecorder = 1;
  std::uint8_t OptPageData = 1;
  std::uint8_t OptPageExtras = 1;
  std::uint8_t OptPageEPG = 1;
  std::uint8_t OptPageLocation = 1;
  std::uint8_t OptPageAbout = 1;
  std::uint8_t OptPageSpeech = 1;
  std::uint8_t FeatureRecorderDialog = 1;
  std::uint8_t StandbyOption = 1;
  std::uint8_t FeatureBanners = 1;
  std::uint8_t FeatureWebBanners = 1;
  std::uint8_t FeatureWelcome = 1;
  std::uint8_t FeatureHideStartWindow = 1;
  std::uint8_t FeatureFindRepeat = 1;
  std::uint8_t FeatureSearch = 1;
  std::uint8_t FeaturePrint = 1;
  std::uint8_t FeatureCalendar = 1;
  std::uint8_t ClockOption = 1;
  std::uint8_t WordExportOption = 1;
  std::uint8_t FeatureSearchGrid = 1;
  std::uint8_t FeatureRecordTime = 1;
  std::uint8_t OptPageDisplay = 1;
  std::uint8_t FeatureReportLink = 1;
  std::uint8_t FeatureNewVersion = 1;
  std::uint8_t AcceptNeutralSkins = 1;
  std::uint8_t FeatureMainFrame = 0;
  std::uint8_t FeatureSigning = 0;
  std::uint8_t ForceKeyboardNavigation = 0;
  std::uint8_t OptPageReminders = 1;
  std::uint8_t OptPageProfile = 1;
  std::uint8_t SpeechFeature = 1;
  std::uint8_t HeadEndSelection = 0;
  std::uint8_t FeatureKeepRemindForGames = 0;

  std::int32_t DefaultRecorderId = 0;
  std::int32_t DefaultCountry = 1;
  std::int32_t MaxKeepDays = 45;
  // Provider logo by provider name; GetProviderLogo unless the start sequence sets another.
  TProviderLogo OnGetProviderLogo;
  std::int32_t BrandPackNumber = 2;
  std::string BrandPackPassword = DefaultBrandPackPassword;
  TIndexKey IndexKey = DefaultIndexKey;
  std::string ClientInfoKey = DefaultClientInfoKey;
  // Labels of the seven category ratings, from the language texts.
  std::array<std::string, 7> CategoryLabels;

  // The edition's own channel groups in the group-line form; none in the base edition.
  std::optional<std::vector<std::string>> GetChannelGroups() const override;
  // The edition's filters of the dial-up and the automatic-download setting.
  virtual bool FilterFlag1(bool Value) const { return Value; }
  virtual bool FilterFlag2(bool Value) const { return Value; }
  // Seven category ratings as labelled rows of five boxes, right-aligned in Rect: moves
  // Rect.Left to where the table begins and sets Rect.Bottom; returns the rows' height. Draws
  // nothing with MeasureOnly.
  virtual int DrawCategoryRatings(TCanvas& Canvas, TRect& Rect, double Scale, const TTVDat& Dat, TColor Color,
                                  TColor SelectedColor, bool Selected, bool MeasureOnly);
  // The overall rating as five boxes in a row from Rect's top-left corner; returns their side.
  virtual int DrawRatingBoxes(TCanvas& Canvas, TRect& Rect, double Scale, const TTVDat& Dat, TColor Color,
                              TColor SelectedColor, bool Selected, bool MeasureOnly);
  // Index 0: IndexFileName with IndexKey; any other index: an empty name.
  TIndexFileSetting GetIndexFile(int Index) const override;

  // Picture := the edition module's picture of that resource name (any letter case); left as
  // it was when the module cannot be read or holds no such resource, empty when the resource
  // is damaged or of a kind that is not a picture.
  void LoadImage(TExtPicture* Picture, const std::string& Name);
  void FreeModule() { ModuleHandle.reset(); }
  // The data provider's logo for "Klavo" (or "KLAVEO"), in any letter case; else nothing.
  static std::unique_ptr<TExtPicture> GetProviderLogo(const std::string& Name);

  // The path the module is loaded from: the native form of ModuleFileName, in the program
  // folder unless it names a folder itself.
  std::string ModulePath() const;

protected:
  // What every edition ships as: its number and name, the product's names, the edition module
  // and the web address.
  void SetEdition(std::uint8_t Number, const std::string& Name);
};

// Makes the language table ask the edition for the product title and the forced language.
void BindLanguageToEdition(TLanguage& Language, const TModifier& Edition);

}  // namespace qv
