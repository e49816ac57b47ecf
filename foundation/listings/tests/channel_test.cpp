/*
 * Checks a channel's defaults, the names and KANUM text it derives from its fields, and how Assign
 * copies it. The copy tests fill source and target differently, so they show both what is taken
 * over and what the target loses. Neither Assign changes its target when given null.
 */
#include "foundation/listings/channel.h"

#include <gtest/gtest.h>

#include "foundation/graphics/tests/test_images.h"

namespace qv {
namespace {

TEST(Channel, NewChannelHasItsDefaults) {
  const TChannel c;
  EXPECT_EQ(c.ID, 0);
  EXPECT_EQ(c.ChannelByte45, 255);
  EXPECT_EQ(c.Charakter, 18);
  EXPECT_EQ(c.ChannelInt54, 0x1FFFFFFF);
  EXPECT_EQ(c.ChannelFlag55, 1);
  EXPECT_EQ(c.ChannelFlag57, 1);
  EXPECT_EQ(c.Logo, nullptr);
  EXPECT_EQ(c.ExtraList1, nullptr);
}

TEST(Channel, DisplayAndAlternateNames) {
  // For country 300 the short and long name change places. A preferred name replaces just the
  // display name: the alternate name comes out the same with or without it.
  struct TCase {
    const char* preferred;
    std::uint16_t country;
    const char* display;
    const char* alternate;
  } cases[] = {
      {"", 299, "ARD", "Das Erste"},
      {"", 300, "Das Erste", "ARD"},
      {"Erstes", 299, "Erstes", "Das Erste"},
      {"Erstes", 300, "Erstes", "ARD"},
  };
  for (const TCase& c : cases) {
    TChannel channel;
    channel.NameShort = "ARD";
    channel.NameLong = "Das Erste";
    channel.PreferredName = c.preferred;
    channel.Country = c.country;
    EXPECT_EQ(channel.GetDisplayName(), c.display) << c.preferred << c.country;
    EXPECT_EQ(channel.GetAlternateName(), c.alternate) << c.preferred << c.country;
  }
}

TEST(Channel, KanumTextHasSevenDigits) {
  // Shorter numbers are padded with zeros and longer ones are not cut. A minus sign comes on top
  // of the seven digits, so -5 gives eight characters.
  for (const auto& [kanum, text] : {std::pair{4711, "0004711"}, {0, "0000000"}, {12345678, "12345678"}, {-5, "-0000005"}}) {
    TChannel channel;
    channel.Kanum = kanum;
    EXPECT_EQ(channel.GetKanumText(), text);
  }
}

TEST(Channel, AssignCopiesPicturesListsAndEventAndFreesWhatSourceLacks) {
  TChannel source;
  source.ID = 7;
  source.NameShort = "ZDF";
  source.Provider = "Anbieter";
  source.SortID = 2.5;
  source.Logo = std::make_unique<TExtPicture>();
  ASSERT_TRUE(source.Logo->LoadFromData(TPictureKind::Png, test::EncodePng(test::PositionPicture(1, 1))));
  source.Logo->FileName = "zdf.png";
  source.ExtraList2 = std::make_unique<TStringList>(TStringList{"a", "b"});
  int calls = 0;
  source.OnGetLogo = [&](TChannel&, std::int32_t, const TExtPicture*&) { ++calls; };

  TChannel target;
  // The source has neither of these two, so Assign has to free them instead of leaving them as
  // they were.
  target.Logo2 = std::make_unique<TExtPicture>();
  target.ExtraList1 = std::make_unique<TStringList>(TStringList{"old"});
  target.Assign(&source);
  EXPECT_EQ(target.ID, 7);
  EXPECT_EQ(target.NameShort, "ZDF");
  EXPECT_EQ(target.Provider, "Anbieter");
  EXPECT_EQ(target.SortID, 2.5);
  ASSERT_NE(target.Logo, nullptr);
  // The picture is a copy of its own, so either channel can be destroyed without harm to the
  // other.
  EXPECT_NE(target.Logo.get(), source.Logo.get());
  EXPECT_EQ(target.Logo->FileName, "zdf.png");
  EXPECT_EQ(target.Logo->Data(), source.Logo->Data());
  EXPECT_EQ(target.Logo2, nullptr) << "a picture the source lacks is freed";
  EXPECT_EQ(target.ExtraList1, nullptr);
  ASSERT_NE(target.ExtraList2, nullptr);
  EXPECT_EQ(*target.ExtraList2, (TStringList{"a", "b"}));
  const TExtPicture* logo = nullptr;
  // The event was copied along, so calling it through the target raises the source's counter.
  target.OnGetLogo(target, 0, logo);
  EXPECT_EQ(calls, 1);
  target.Assign(nullptr);
  EXPECT_EQ(target.ID, 7);
}

TEST(SmartChannel, AssignTakesIdsAndNamesAndIgnoresNone) {
  TChannel channel;
  channel.ID = 3;
  channel.Kanum = 4711;
  channel.NameShort = "3sat";
  channel.NameLong = "Dreisat";
  // A smart channel takes over the two numbers and the two names and has no use for the rest.
  channel.Provider = "not copied";
  TSmartChannel smart;
  EXPECT_EQ(smart.ID, 0);
  smart.Assign(&channel);
  smart.Assign(nullptr);
  EXPECT_EQ(smart.ID, 3);
  EXPECT_EQ(smart.Kanum, 4711);
  EXPECT_EQ(smart.NameShort, "3sat");
  EXPECT_EQ(smart.NameLong, "Dreisat");
}

}  // namespace
}  // namespace qv
