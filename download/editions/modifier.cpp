/*
 * Holds an edition's names and addresses and fetches its pictures from a resource module.
 * SetEdition should come before the first LoadImage, because the module is opened on first use
 * from the file name set then and its handle is kept for later calls.
 */
#include "download/editions/modifier.h"

#include "download/editions/provider_logo.h"
#include "download/editions/welcome_script.h"
#include "foundation/support/language.h"
#include "platform/core/paths.h"
#include "platform/core/text.h"

namespace qv {
namespace {

// The graphic kind a resource type stands for; None for types that hold no picture.
TPictureKind KindOfResourceType(const TResourceId& type) {
  if (type.IsNumber()) return TPictureKind::None;
  const std::string text = LowerCaseAscii(type.Text);
  if (text == "jpeg" || text == "jpg") return TPictureKind::Jpeg;
  if (text == "bmp") return TPictureKind::Bitmap;
  if (text == "ico") return TPictureKind::Icon;
  if (text == "gif") return TPictureKind::Gif;
  if (text == "png") return TPictureKind::Png;
  return TPictureKind::None;
}

}  // namespace

TModifier::TModifier() : WelcomeScript(EditionWelcomeScript()), OnGetProviderLogo(&TModifier::GetProviderLogo) {}

TModifier::~TModifier() = default;

void TModifier::SetEdition(std::uint8_t Number, const std::string& Name) {
  // Number and name are the only values that vary here; the rest are the same for each edition.
  EditionNumber = Number;
  EditionName = Name;
  ModuleFileName = "Struct_KV.dll";
  ProductTitle = "Quorvane";
  ProductName = "Quorvane";
  WebAddress = DefaultWebAddress;
}

std::optional<std::vector<std::string>> TModifier::GetChannelGroups() const { return std::nullopt; }

TIndexFileSetting TModifier::GetIndexFile(int Index) const {
  if (Index != 0) return {};
  return {IndexFileName, IndexKey};
}

std::string TModifier::ModulePath() const {
  // A name that contains a slash is used as it is, and a bare file name is looked up in the
  // program folder. An empty name stays empty instead of turning into the folder itself.
  const std::string name = NativeFileName(ModuleFileName);
  if (name.empty() || name.find('/') != std::string::npos) return name;
  return GetProgramFolder() + "/" + name;
}

void TModifier::LoadImage(TExtPicture* Picture, const std::string& Name) {
  if (!Picture) return;
  // A failed load leaves the handle empty, so the next call tries again.
  if (!ModuleHandle) ModuleHandle = TResourceModule::LoadAsDataFile(ModulePath());
  if (!ModuleHandle) return;
  // Only a textual name can match; numbered resources never do.
  const TResourceId wanted = TResourceId::Named(Name);
  for (const TResourceId& type : ModuleHandle->ResourceTypes()) {
    for (const TResourceId& name : ModuleHandle->ResourceNames(type)) {
      // The search runs over all types, and the first resource with this name wins, whatever its
      // type.
      if (name.IsNumber() || !SameResourceId(name, wanted)) continue;
      const auto bytes = ModuleHandle->FindResource(name, type);
      if (!bytes) return;
      // Clearing waits until the data is found, so a missing module or name leaves the old picture
      // in place. A match whose type is no known picture kind leaves it empty.
      Picture->Clear();
      const TPictureKind kind = KindOfResourceType(type);
      if (kind != TPictureKind::None) Picture->LoadFromData(kind, std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
      return;
    }
  }
}

std::unique_ptr<TExtPicture> TModifier::GetProviderLogo(const std::string& Name) {
  if (!SameTextAscii(Name, "KLAVEO") && !SameTextAscii(Name, "Klavo")) return nullptr;
  return MakeProviderLogo();
}

void BindLanguageToEdition(TLanguage& Language, const TModifier& Edition) {
  // The callbacks hold a reference and read the edition at each call, so later changes show up in
  // the language. Edition must therefore outlive them.
  Language.ProductTitle = [&Edition] { return Edition.ProductTitle; };
  Language.ForcedLanguageId = [&Edition] { return Edition.ForcedLanguage; };
}

}  // namespace qv
