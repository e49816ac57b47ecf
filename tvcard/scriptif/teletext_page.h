#pragma once
// The teletext page object the script interface hands out: its numbers, its language and its
// 960 character cells, decoded without the national characters.
#include "platform/com/com_ptr.h"
#include "platform/com/dispatch_table.h"
#include "tvcard/scriptif/information_list.h"
#include "tvcard/scriptif/teletext.h"

namespace qv {

TComPtr<TeleTextData> MakeTeleTextData(const TeleTextCell& cell);

class CTtPage final : public TComObject<TDualImpl<TeleTextPage>> {
public:
  // Refused once the page has its cells.
  bool Fill(const TeleTextRawPage& page);

  HRESULT get_Number(LONG* pVal) override;
  HRESULT get_SubNumber(LONG* pVal) override;
  HRESULT get_MaxSubNumber(LONG* pVal) override;
  HRESULT get_Language(TeleTextLanguage* pVal) override;
  // Null until filled.
  HRESULT get_Datas(TeleTextDatas** pVal) override;

protected:
  const TDispatchTable<TeleTextPage>& DispatchTable() const override;

private:
  LONG number_ = 0;
  LONG subNumber_ = 0;
  LONG maxSubNumber_ = 0;
  TeleTextLanguage language_ = tlReserved;
  TComPtr<CTeleTextDatas> datas_;
};

}  // namespace qv
