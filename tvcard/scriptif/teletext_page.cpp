/*
 * Presents a decoded teletext page to scripts as COM objects. Fill decodes the raw page once,
 * wraps each cell in a read-only object of its own and gathers these in a collection, which
 * get_Datas then hands out beside the page's numbers and language. The getters return stored
 * values, and the dispatch tables reach the same getters by name, so a late-bound and a slot
 * caller see the same data.
 */
#include "tvcard/scriptif/teletext_page.h"

#include "tvcard/scriptif/property_entry.h"

namespace qv {
namespace {

// Holds a copy of its cell, so it stays usable after the array that Fill decoded into is gone.
class CTeleTextData final : public TComObject<TDualImpl<TeleTextData>> {
public:
  explicit CTeleTextData(const TeleTextCell& cell) : cell_(cell) {}

  // GetValue deduces one type from both arguments, so a field and its out type must be the same; a
  // mismatch does not compile.
  HRESULT get_CharCode(unsigned char* pVal) override { return GetValue(cell_.CharCode, pVal); }
  HRESULT get_TextColor(LONG* pVal) override { return GetValue(cell_.TextColor, pVal); }
  HRESULT get_BackgroundColor(LONG* pVal) override {
    return GetValue(cell_.BackgroundColor, pVal);
  }
  HRESULT get_DoubleHeight(VARIANT_BOOL* pVal) override {
    // The cell's flags are bytes of 0 or 1; GetBool turns them into VARIANT_FALSE or VARIANT_TRUE.
    return GetBool(cell_.DoubleHeight, pVal);
  }
  HRESULT get_DoubleWidth(VARIANT_BOOL* pVal) override { return GetBool(cell_.DoubleWidth, pVal); }
  HRESULT get_Mosaic(VARIANT_BOOL* pVal) override { return GetBool(cell_.Mosaic, pVal); }
  HRESULT get_Contiguous(VARIANT_BOOL* pVal) override { return GetBool(cell_.Contiguous, pVal); }
  HRESULT get_Invisible(VARIANT_BOOL* pVal) override { return GetBool(cell_.Invisible, pVal); }
  HRESULT get_Conceal(VARIANT_BOOL* pVal) override { return GetBool(cell_.Conceal, pVal); }
  HRESULT get_Flash(VARIANT_BOOL* pVal) override { return GetBool(cell_.Flash, pVal); }

protected:
  const TDispatchTable<TeleTextData>& DispatchTable() const override {
    using I = TeleTextData;
    // The VARIANT type given for a property must match what its getter writes, as VT_UI1 does for
    // the one-byte CharCode.
    static const TDispatchTable<I> table{
        Property<I, &I::get_CharCode, VT_UI1>("CharCode", 1),
        Property<I, &I::get_TextColor, VT_I4>("TextColor", 2),
        Property<I, &I::get_BackgroundColor, VT_I4>("BackgroundColor", 3),
        Property<I, &I::get_DoubleHeight, VT_BOOL>("DoubleHeight", 4),
        Property<I, &I::get_DoubleWidth, VT_BOOL>("DoubleWidth", 5),
        Property<I, &I::get_Mosaic, VT_BOOL>("Mosaic", 6),
        Property<I, &I::get_Contiguous, VT_BOOL>("Contiguous", 7),
        Property<I, &I::get_Invisible, VT_BOOL>("Invisible", 8),
        Property<I, &I::get_Conceal, VT_BOOL>("Conceal", 9),
        Property<I, &I::get_Flash, VT_BOOL>("Flash", 10),
    };
    return table;
  }

private:
  TeleTextCell cell_;
};

}  // namespace

TComPtr<TeleTextData> MakeTeleTextData(const TeleTextCell& cell) {
  return TComPtr<TeleTextData>(new CTeleTextData(cell));
}

bool CTtPage::Fill(const TeleTextRawPage& page) {
  // A page is filled once; a second call changes nothing and returns false, so a collection
  // already handed out keeps matching the numbers.
  if (datas_) return false;
  TTeleTextCells cells;
  // Uses the plain decoding: character codes stay untranslated and mosaics stay marked, and a
  // script needs Language to choose the national characters.
  DecodePage(page, cells);
  TComPtr<CTeleTextDatas> datas(new CTeleTextDatas);
  for (const TeleTextCell& cell : cells) datas->Add(MakeTeleTextData(cell));
  datas_ = std::move(datas);
  number_ = page.Page;
  subNumber_ = page.SubPage;
  maxSubNumber_ = page.MaxSubPage;
  language_ = PageLanguage(page.CharacterSet, page.NationalOption);
  return true;
}

HRESULT CTtPage::get_Number(LONG* pVal) { return GetValue(number_, pVal); }
HRESULT CTtPage::get_SubNumber(LONG* pVal) { return GetValue(subNumber_, pVal); }
HRESULT CTtPage::get_MaxSubNumber(LONG* pVal) { return GetValue(maxSubNumber_, pVal); }
// Goes out as VT_I4 below, which fits because the enumeration is a LONG underneath.
HRESULT CTtPage::get_Language(TeleTextLanguage* pVal) { return GetValue(language_, pVal); }

// Gives the caller a reference to release while datas_ stays set, so repeated calls return the
// same collection. Before Fill the result is null with S_OK.
HRESULT CTtPage::get_Datas(TeleTextDatas** pVal) {
  if (pVal == nullptr) return E_POINTER;
  *pVal = TComPtr<TeleTextDatas>(datas_.Get()).Detach();
  return S_OK;
}

const TDispatchTable<TeleTextPage>& CTtPage::DispatchTable() const {
  using I = TeleTextPage;
  static const TDispatchTable<I> table{
      Property<I, &I::get_Number, VT_I4>("Number", 1),
      Property<I, &I::get_SubNumber, VT_I4>("SubNumber", 2),
      Property<I, &I::get_MaxSubNumber, VT_I4>("MaxSubNumber", 3),
      Property<I, &I::get_Language, VT_I4>("Language", 4),
      Property<I, &I::get_Datas, VT_DISPATCH>("Datas", 5),
  };
  return table;
}

}  // namespace qv
