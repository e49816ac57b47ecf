// Loads the marks of a folder as the program starts, says so on its output, then adds one
// favourite with a reminder at a time and saves, for ever. Every saved file holds the
// favourites "F0" .. "Fn" without a gap, so a reader can tell a whole file from a damaged one.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "recording/marks/remarks.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  qv::TRemarks remarks;
  remarks.FileName = folder + "/remarks.dat";
  remarks.BackupFileName = folder + "/remarks.bak";
  qv::LoadRemarksAtStart(remarks);
  const char ready = 'r';
  if (write(STDOUT_FILENO, &ready, 1) != 1) return 3;
  for (;;) {
    auto fav = std::make_unique<qv::TFav>();
    fav->SearchText = "F" + std::to_string(remarks.Favorites.GetCount());
    qv::TFav* added = fav.get();
    if (!remarks.AddFavorite(fav.release())) return 4;
    auto rem = std::make_unique<qv::TRem>();
    rem->Cast->Title = added->SearchText;
    rem->Cast->Start = 45000 + remarks.Reminders.GetCount();
    if (!remarks.AddReminder(added, rem.release())) return 5;
    if (!remarks.Save()) return 6;
  }
}
