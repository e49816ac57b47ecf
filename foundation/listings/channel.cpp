/*
 * Duplicates channels field by field and picks which of a channel's names to show. TChannel
 * forbids copy construction, so copies go through TChannel::Assign, which gives the target its own
 * lists. GetDisplayName and GetAlternateName split at the same Country limit, which keeps their
 * choices between the two names opposite.
 */
#include "foundation/listings/channel.h"

#include "foundation/listings/kanum_text.h"
#include "foundation/listings/tagged_item.h"

namespace qv {
namespace {

constexpr std::uint16_t FirstLongNameCountry = 300;

// The new list is built before the assignment releases the target's old one; a null source leaves
// the target null, not an empty list.
void CopyList(const std::unique_ptr<TStringList>& source, std::unique_ptr<TStringList>& target) {
  target = source ? std::make_unique<TStringList>(*source) : nullptr;
}

}  // namespace

// A field added to TChannel needs its own line here, since the compiler does not report one that
// is left out.
void TChannel::Assign(const TChannel* source) {
  if (!source || source == this) return;
  CopyPicture(source->Logo, Logo);
  // Whatever the handler captured by pointer or reference must now outlive this channel too.
  OnGetLogo = source->OnGetLogo;
  ID = source->ID;
  Kanum = source->Kanum;
  NameShort = source->NameShort;
  PreferredName = source->PreferredName;
  NameLong = source->NameLong;
  ChannelText66 = source->ChannelText66;
  Address = source->Address;
  TimeShift = source->TimeShift;
  ChannelWord31 = source->ChannelWord31;
  CopyPicture(source->Logo2, Logo2);
  ChannelWord41 = source->ChannelWord41;
  ChannelWord37 = source->ChannelWord37;
  SpareByte = source->SpareByte;
  WebLink = source->WebLink;
  EMail = source->EMail;
  WikiLink = source->WikiLink;
  ChannelText44 = source->ChannelText44;
  Country = source->Country;
  ChannelText56 = source->ChannelText56;
  ChannelText62 = source->ChannelText62;
  ChannelByte45 = source->ChannelByte45;
  ChannelWord46 = source->ChannelWord46;
  ChannelDouble47 = source->ChannelDouble47;
  ChannelDouble50 = source->ChannelDouble50;
  LanguageID = source->LanguageID;
  Charakter = source->Charakter;
  CopyPicture(source->Logo3, Logo3);
  ChannelText53 = source->ChannelText53;
  ChannelInt54 = source->ChannelInt54;
  ChannelInt73 = source->ChannelInt73;
  SpareInt = source->SpareInt;
  ChannelFlag55 = source->ChannelFlag55;
  ChannelFlag57 = source->ChannelFlag57;
  FileGrpID = source->FileGrpID;
  DataRights = source->DataRights;
  ChannelFlag61 = source->ChannelFlag61;
  SortID = source->SortID;
  ChannelFlag71 = source->ChannelFlag71;
  ImpIdent = source->ImpIdent;
  ImpIdent2 = source->ImpIdent2;
  ChannelFlag72 = source->ChannelFlag72;
  SpareFlag = source->SpareFlag;
  CopyList(source->ExtraList1, ExtraList1);
  CopyList(source->ExtraList2, ExtraList2);
  SpareText = source->SpareText;
  Provider = source->Provider;
  ChannelFlag60 = source->ChannelFlag60;
  EditText = source->EditText;
  EditTag = source->EditTag;
}

std::string TChannel::GetKanumText() const { return KanumText(Kanum); }

// Without a preferred name, Country 299 gives NameShort and 300 gives NameLong; if the chosen name
// is empty, the result is empty, with no fallback to the other.
std::string TChannel::GetDisplayName() const {
  if (!PreferredName.empty()) return PreferredName;
  return Country < FirstLongNameCountry ? NameShort : NameLong;
}

// With PreferredName set and Country 100 this gives NameLong, and NameShort then comes from
// neither getter.
std::string TChannel::GetAlternateName() const { return Country < FirstLongNameCountry ? NameLong : NameShort; }

// PreferredName and Country are not carried over, so GetDisplayName's choice cannot be repeated
// from this copy.
void TSmartChannel::Assign(const TChannel* channel) {
  if (!channel) return;
  ID = channel->ID;
  Kanum = channel->Kanum;
  NameShort = channel->NameShort;
  NameLong = channel->NameLong;
}

}  // namespace qv
