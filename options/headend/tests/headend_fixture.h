#pragma once
// What the head-end tests share: the mark-dialog set-up (skin, language, settings, six
// channels), an inventory whose line-up folder holds the postal files the test writes, and the
// dialog's services pointed at them.
#include <cmath>
#include <fstream>

#include "download/inventory/file_control.h"
#include "options/headend/frm_headend_sel.h"
#include "options/postal/postal_writer.h"
#include "platform/core/clock.h"
#include "recording/markdialogs/tests/mark_dialog_fixture.h"

namespace qv {

class HeadEndTest : public MarkDialogTest {
protected:
  HeadEndTest() {
    inventory_.LineFolder = folder_.Path();
  }

  // A postal file of the postal group of Code, dated DaysOld before today.
  void WritePostalFile(std::int32_t Code, const TPostalBytes& Payload, int DaysOld = 0) {
    const int today = static_cast<int>(std::trunc(UserClockNow()));
    const std::string path = folder_.Path() + "/" + PostalFileName(Code / 500, today - DaysOld);
    const TPostalBytes file = PackPostalFile(Payload);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    inventory_.ScanLineFiles();
  }

  static TPostalBytes Records(const std::vector<std::pair<std::uint8_t, TPostalBytes>>& Records) {
    TPostalBytes payload;
    for (const auto& [type, body] : Records) AppendPostalRecord(payload, type, body);
    return payload;
  }

  static TPostalHeadEnd HeadEnd(std::int32_t Id, const std::string& Name, std::vector<TPostalLineup> Lineups) {
    TPostalHeadEnd headEnd;
    headEnd.Id = Id;
    headEnd.Name1 = Name;
    headEnd.Name2 = "Ulm";
    headEnd.Lineups = std::move(Lineups);
    return headEnd;
  }

  THeadEndServices Services() {
    return {&settings_, &channels_, &inventory_,
            [this](const std::vector<std::string>* lines) { positions_.push_back(lines ? *lines : std::vector<std::string>{}); },
            0};
  }

  static std::vector<std::string> TopLevelTexts(const QTreeWidget& view) {
    std::vector<std::string> texts;
    for (int i = 0; i < view.topLevelItemCount(); ++i) texts.push_back(view.topLevelItem(i)->text(0).toStdString());
    return texts;
  }

  TFileControl inventory_;
  std::vector<std::vector<std::string>> positions_;
};

}  // namespace qv
