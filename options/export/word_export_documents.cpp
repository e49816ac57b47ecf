// The two documents of TfrmWordExport: how the word processor is started and what is typed.
#include <QCoreApplication>

#include "foundation/listings/ch_setup.h"
#include "foundation/listings/tv_dat.h"
#include "foundation/listings/tvd.h"
#include "foundation/listings/tvd_socket.h"
#include "foundation/settings/user.h"
#include "foundation/support/error_codes.h"
#include "foundation/support/log.h"
#include "foundation/time/format_date_time.h"
#include "foundation/time/time_zone.h"
#include "options/export/frm_word_export.h"
#include "options/export/word_export_texts.h"
#include "platform/com/apartment.h"
#include "platform/word/word_client.h"
#include "recording/markdialogs/mark_question.h"
#include "recording/markdialogs/mark_services.h"

namespace qv {
namespace {

constexpr std::int32_t WordFailure = 282000050;
// Red sits in the lowest byte and blue in the third: 128 is 0x000080, a dark red, and 8388608 is
// 0x800000, a dark blue.
constexpr int DarkRed = 128, DarkBlue = 8388608, Black = 0, Grey = 8421504;
// A fraction of a day: 10 / 86400.
constexpr TDateTime CopyWait = 0.000115741;  // 10 seconds

void TypeText(const TAutoObject& Word, const std::string& Text) {
  Word.Call("Selection.TypeText", {}, {{"Text", TVariant(Text)}});
}

void TypeParagraphs(const TAutoObject& Word, int Count) {
  for (int i = 0; i < Count; ++i) Word.Call("Selection.TypeParagraph");
}

// These settings act on the selection and hold for what is typed next, so they have to be written
// before the text they are meant for.
void FontSize(const TAutoObject& Word, int Points) { Word.Write("Selection.Font.Size", TVariant(Points)); }
void Bold(const TAutoObject& Word, bool On) { Word.Write("Selection.Font.Bold", TVariant(On)); }
void LeftIndent(const TAutoObject& Word, int Points) {
  Word.Write("Selection.ParagraphFormat.LeftIndent", TVariant(Points));
}

// The list's copy of the data base, a client of the day-file cache while it lives.
class TListCopy {
public:
  TListCopy(TVDSocket* Socket, const TVD& Source, TChSetup& Channels) : socket_(Socket) {
    // Registered before it is filled, so that the copying already runs with the copy as a client.
    if (socket_) socket_->RegisterClient(&copy);
    copy.CopyFrom(Source, Channels);
  }
  ~TListCopy() {
    // Runs while the copy still exists, so the socket is not left with a pointer to a destroyed
    // client.
    if (socket_) socket_->UnregisterClient(&copy);
  }
  // The socket knows the copy by its address, which a copied or assigned object would not share.
  TListCopy(const TListCopy&) = delete;
  TListCopy& operator=(const TListCopy&) = delete;
  TVD copy;

private:
  TVDSocket* socket_;
};

}  // namespace

// The apartment is entered when the run is constructed, and Word is filled only afterwards, so COM
// is ready before the object is created.
struct TfrmWordExport::TWordRun {
  TAutoObject Word;
  bool Colored = false;
  // The apartment the word processor lives in, for the export's length.
  bool OwnApartment = SUCCEEDED(CoInitialize(nullptr));
  // The word processor must be released before its apartment is left. CoUninitialize is called
  // only to match a CoInitialize that succeeded, which includes the case where the thread was
  // already initialised.
  ~TWordRun() {
    Word = TAutoObject();
    if (OwnApartment) CoUninitialize();
  }
};

void TfrmWordExport::Color(const TWordRun& Run, int Value) const {
  if (Run.Colored) Run.Word.Write("Selection.Font.Color", TVariant(Value));
}

std::unique_ptr<TfrmWordExport::TWordRun> TfrmWordExport::StartWord(const std::string& FailureText) {
  auto run = std::make_unique<TWordRun>();
  try {
    run->Word = services_.CreateWord ? services_.CreateWord() : CreateWordStandIn();
  } catch (const EOleSysError&) {
    WriteLog(1, "(" + std::to_string(WordFailure) + ") " + GetErrorCodeText(WordFailure));
    AskMarkQuestion(true, "", FailureText, 1, MsgDlgButtons({mbCancel}));
    return nullptr;
  }
  const int major = WordMajorVersion(run->Word.Read("Version").ToString());
  // Version "8.0" gets no colours even with the option on; a version that cannot be read counts as
  // 9 and does.
  run->Colored = services_.Settings->WordExportOption4 && major >= 9;
  return run;
}

bool TfrmWordExport::ExportListing(TVD& Source) {
  const TUser& settings = *services_.Settings;
  const std::unique_ptr<TWordRun> run = StartWord(GetErrorCodeText(WordFailure));
  if (!run) return false;
  TChSetup empty;
  TChSetup& channels = services_.ChannelSetup ? *services_.ChannelSetup : empty;
  // Sorting and waiting work on this copy, so the caller's records keep their order.
  TListCopy list(services_.VDSocket, Source, channels);
  const TDateTime waitStart = NowUtc();
  // Keeps events running while the copy is still being updated, but for 10 seconds at most; after
  // that the list is written with the records that are there.
  while (list.copy.InUpdate && NowUtc() - waitStart < CopyWait) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  if (settings.WordExportOption5) {
    list.copy.SortByStart();
  } else {
    list.copy.SortByChannelAndStart();
  }

  const TAutoObject& word = run->Word;
  PrepareWordDocument(word);
  word.Write("Selection.Font.Name", TVariant("Arial"));
  FontSize(word, 16);
  Bold(word, true);
  TypeText(word, services_.ProductTitle + " - " + MarkText(114010700));
  FontSize(word, 6);
  Bold(word, false);
  TypeParagraphs(word, 1);
  const TDateTime now = ConvertUtcToLocal(NowUtc());
  TypeText(word, FormatDateTime("ddddd", now) + "  " + FormatDateTime(MarkText(114010011), now));
  FontSize(word, 10);
  TypeParagraphs(word, 2);

  double lastDay = 0;
  for (const TTVDat* dat : list.copy.Records) {
    if (!dat->Marked) continue;
    LeftIndent(word, 0);
    FontSize(word, 9);
    // Cuts off the time of day: 46300.84 becomes 46300. Only the previous day is remembered, so in
    // channel order the same day gets a heading again under the next channel. The start value 0
    // gives the first broadcast its heading.
    const double day = static_cast<double>(static_cast<std::int64_t>(dat->Start));
    if (day != lastDay) {
      lastDay = day;
      Bold(word, true);
      Color(*run, Black);
      FontSize(word, 11);
      TypeParagraphs(word, 1);
      TypeText(word, FormatDateTime("dddd ddddd", dat->Start));
      FontSize(word, 9);
      TypeParagraphs(word, 2);
      Bold(word, false);
    }
    Color(*run, DarkRed);
    TypeText(word, ListTimeCell(*dat, settings.WordExportOption1, MarkText(114010010)));
    Color(*run, DarkBlue);
    std::string number;
    // Without a number of the user's the text stays empty and the cell is filled with blanks, so
    // the title column does not shift.
    if (settings.WordExportOption2) settings.GetChannelNumber(dat->ChannelId, number);
    TypeText(word, ListChannelCell(channels.GetChannelName(dat->ChannelId), settings.WordExportOption2, number));
    Color(*run, Black);
    TypeText(word, dat->Title);
    if (settings.WordExportOption6) {
      Color(*run, Grey);
      TypeText(word, ListCodeCell(dat->SvCode));
    }
    TypeParagraphs(word, 1);
    if (settings.WordExportOption3) {
      Color(*run, Grey);
      FontSize(word, 8);
      // The indent belongs to the paragraph at the selection, so the title line has to be ended
      // first or it would move as well.
      LeftIndent(word, 145);
      TypeText(word, ListShortText(dat->ShortDescription));
      TypeParagraphs(word, 2);
      LeftIndent(word, 0);
    }
  }
  return true;
}

// Unlike the list, this writes the broadcast whether it is marked or not, and reads it directly
// instead of from a copy.
bool TfrmWordExport::ExportBroadcast(const TTVDat& Cast) {
  const TUser& settings = *services_.Settings;
  const std::unique_ptr<TWordRun> run =
      StartWord(GetErrorCodeText(282000000) + "||" + GetErrorCodeText(WordFailure));
  if (!run) return false;
  const TAutoObject& word = run->Word;
  PrepareWordDocument(word);
  word.Write("Selection.Font.Name", TVariant("Arial"));
  Bold(word, false);
  FontSize(word, 10);
  Color(*run, DarkRed);
  TypeText(word, FormatDateTime("ddddd", Cast.Start));
  TypeText(word, "  " + FormatDateTime(MarkText(114010011), Cast.Start) + "  (" + MarkText(114010030) + " " +
                     std::to_string(Cast.GetDurationMinutes()) + " " + MarkText(114010020) + ")");
  TypeParagraphs(word, 1);
  Color(*run, DarkBlue);
  // Without a channel setup the line is empty, but its paragraph is still typed and the title
  // stays on the third line.
  TypeText(word, services_.ChannelSetup ? services_.ChannelSetup->GetChannelName(Cast.ChannelId) : std::string());
  TypeParagraphs(word, 1);
  Color(*run, Black);
  Bold(word, true);
  TypeText(word, Cast.Title);
  Bold(word, false);
  TypeParagraphs(word, 2);
  // Each text that is present is followed by a blank line; an empty one is skipped together with
  // its paragraphs.
  for (const std::string* text : {&Cast.Actors, &Cast.ShortDescription, &Cast.LongDescription, &Cast.Text6}) {
    if (text->empty()) continue;
    TypeText(word, "  " + *text);
    TypeParagraphs(word, 2);
  }
  Color(*run, Grey);
  // The list types "()" for a missing code, whereas the page leaves the line out.
  if (settings.WordExportOption6 && !Cast.SvCode.empty()) {
    TypeText(word, "(" + Cast.SvCode + ")");
    TypeParagraphs(word, 2);
  }
  return true;
}

}  // namespace qv
