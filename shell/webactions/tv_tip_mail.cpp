/*
 * Composes a broadcast's tip mail as plain text and passes it to the mail client. MailTvTip takes
 * subject and body from the two functions above it and turns the client's result into 0 or an
 * error code.
 */
#include "shell/webactions/tv_tip_mail.h"

#include "foundation/listings/tv_dat.h"
#include "foundation/support/error_codes.h"
#include "foundation/time/format_date_time.h"
#include "platform/gui/mail_client.h"
#include "platform/gui/message_box.h"

namespace qv {
namespace {

// The blocks of the body are set apart by this, in this order.
constexpr const char* BlockBreak = "\n\r\n\r";

}  // namespace

std::string TvTipSubject(const TTVDat& Dat) { return "TV-Tipp: " + Dat.Title; }

std::string TvTipBody(const TTVDat& Dat, const TTvTipSources& Sources) {
  std::string body = "Hallo, dieser TV-Tipp wurde Ihnen von Quorvane ";
  // The part ends in a blank, as the text before it does, so the greeting reads on correctly with
  // or without a partner.
  if (!Sources.PartnerName.empty()) body += "und " + Sources.PartnerName + " ";
  body += "zugesandt:";
  const auto block = [&body](const std::string& Text) { body += BlockBreak + Text; };
  // The quoted parts of the format are literal text. An empty ChannelName would throw when called,
  // so it is tested first and the line then ends after "auf ".
  block(FormatDateTime("dddd \"den\" dd.mm \"um\" hh:nn \"Uhr auf \"", Dat.Start) +
        (Sources.ChannelName ? Sources.ChannelName(Dat.ChannelId) : std::string()));
  block(Dat.Title);
  for (const std::string* text : {&Dat.ShortDescription, &Dat.LongDescription, &Dat.Actors, &Dat.Text6})
    if (!text->empty()) block(*text);
  block("Viele Gr\xC3\xBCsse von " + Sources.ProductAddress);
  return body;
}

std::int32_t MailTvTip(const TTVDat* Dat, const TTvTipSources& Sources) {
  if (!Dat) return 0;
  const int result = SendMail(TvTipSubject(*Dat), TvTipBody(*Dat, Sources));
  // A mail the user gave up is no error and shows no box.
  if (result == SUCCESS_SUCCESS || result == MAPI_USER_ABORT) return 0;
  MessageBox(GetErrorCodeText(ErrorMailNotReady), Sources.Caption, MB_OK | MB_ICONERROR);
  return ErrorMailNotReady;
}

}  // namespace qv
