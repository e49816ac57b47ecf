/*
 * Gives out keyboard letters greedily. Each button is described, the list is sorted by how many
 * letters a button could use, then each in turn takes one and strikes it from the candidates of
 * those after it. Captions are rewritten only once the choosing is done. The result is written
 * last, from a copy of reserved, so a caller may pass the same string for both.
 */
#include "ui/buttons/spread_keys.h"

#include "foundation/gui/plain_button.h"

#include <algorithm>

#include <QAbstractButton>
#include <QString>

namespace qv {
namespace {

struct TSpreadkeyObj {
  QAbstractButton* Control = nullptr;
  QString Caption;
  QChar Letter;  // null: none
  QString Candidates;
};

bool IsLetter(QChar c) {
  static const QString umlauts = QStringLiteral(u"ÄÖÜäöü");
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || umlauts.contains(c);
}

bool SameLetter(QChar a, QChar b) { return a.toUpper() == b.toUpper(); }

// The first two characters equal to letter without regard to case: its two forms.
void DeleteLetter(QString& text, QChar letter) {
  for (int round = 0; round < 2; ++round) {
    const auto at = std::ranges::find_if(text, [letter](QChar c) { return SameLetter(c, letter); });
    if (at != text.end()) text.remove(at - text.begin(), 1);
  }
}

TSpreadkeyObj Describe(QAbstractButton* button, const QString& reserved) {
  TSpreadkeyObj item{button, button->text(), QChar(), QString()};
  const qsizetype amp = item.Caption.indexOf('&');
  if (amp >= 0 && amp < item.Caption.size() - 1) item.Letter = item.Caption[amp + 1];
  // The two forms of a letter are separate candidates, so a caption with E and e holds both;
  // DeleteLetter therefore runs two rounds.
  for (QChar c : item.Caption)
    if (IsLetter(c) && !item.Candidates.contains(c) && !reserved.contains(c, Qt::CaseInsensitive))
      item.Candidates += c;
  // Character order puts capitals first and umlauts last: "Ändern" gives d, e, n, r, Ä and takes
  // d.
  std::ranges::sort(item.Candidates);
  return item;
}

}  // namespace

void SpreadKeysEx(const std::vector<QWidget*>& items, const std::string& reserved, std::string& used) {
  const QString reservedLetters = QString::fromStdString(reserved);
  QString usedLetters = reservedLetters;
  std::vector<TSpreadkeyObj> objects;
  for (QWidget* item : items)
    if (IsPlainButton(item)) objects.push_back(Describe(static_cast<QAbstractButton*>(item), reservedLetters));
  // Equally constrained buttons keep the order they were given in.
  std::ranges::stable_sort(objects, {}, [](const TSpreadkeyObj& o) { return o.Candidates.size(); });

  // With "OK" and "Kosten", OK has fewer candidates and takes K; Kosten loses its K and takes e,
  // giving "O&K" and "Kost&en".
  for (auto it = objects.begin(); it != objects.end(); ++it) {
    if (it->Letter.isNull() && !it->Candidates.isEmpty()) it->Letter = it->Candidates[0];
    if (it->Letter.isNull()) continue;
    for (auto later = it; later != objects.end(); ++later) DeleteLetter(later->Candidates, it->Letter);
  }
  for (TSpreadkeyObj& object : objects) {
    object.Caption.remove('&');
    // A button left without a letter keeps the text it had.
    if (object.Letter.isNull()) continue;
    const qsizetype at = object.Caption.indexOf(object.Letter, 0, Qt::CaseInsensitive);
    if (at >= 0) object.Caption.insert(at, '&');
    object.Control->setText(object.Caption);
    usedLetters += object.Letter;
  }
  used = usedLetters.toStdString();
}

void SpreadKeys(const std::vector<QWidget*>& items, std::string& used) { SpreadKeysEx(items, "", used); }

void SpreadKeys2(const std::vector<QWidget*>& items1, const std::vector<QWidget*>& items2, std::string& used) {
  std::string first;
  SpreadKeysEx(items1, "", first);
  SpreadKeysEx(items2, first, used);
}

}  // namespace qv
