#pragma once
// The grid's feature labels (attribute icons) from a language file, as the main window sets
// them, so that pictures of the cells show the icons a user sees.
#include "foundation/support/lang_entry.h"
#include "grid/browser/tv_browser.h"

namespace qv::test {

inline void TakeFeatureTexts(TTVBrowser& grid, const TLangEntry& language) {
  for (const auto& [id, text] : {std::pair{114010800, &TTVBrowser::TextHDTV}, {114010801, &TTVBrowser::TextSzn},
                                 {114010802, &TTVBrowser::TextDolby}, {114010803, &TTVBrowser::TextZweikanalton},
                                 {114010804, &TTVBrowser::TextStereo}, {114010805, &TTVBrowser::TextUTitel},
                                 {114010806, &TTVBrowser::TextLive}, {114010807, &TTVBrowser::TextSW}})
    grid.*text = language.FindText(id);
}

}  // namespace qv::test
