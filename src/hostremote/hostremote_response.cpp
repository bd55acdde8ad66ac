/*
 * Builds the text of the replies sent to the host. Each GetBody here supplies the part between
 * talker and checksum, and BuildSentence wraps it into a whole sentence. The status replies read
 * the session when GetBody runs, so they show the values of that moment. The stage, drop
 * information, drop record and clock replies instead gather their data in the constructor and keep
 * it in body_. Error replies quote the received sentence from its record. The HostRemoteText
 * functions give the replies a common number format.
 */
#include "hostremote/hostremote_response.h"

#include <charconv>
#include <cstdio>

#include "hostremote/hostremote_application.h"
#include "hostremote/hostremote_checksum.h"
#include "hostremote/hostremote_commandset.h"
#include "hostremote/hostremote_configuration.h"
#include "hostremote/hostremote_session.h"

std::string CHostRemoteResponse::BuildSentence(CHostRemoteCommandSet& commandSet) {
  std::string sentence = commandSet.GetRemoteTalker();
  sentence += ',';
  sentence += GetBody();
  // The '*' has to be in place before the sum is taken: the range is derived from the size that
  // includes it, and would otherwise lose the body's last character.
  sentence += '*';
  // The talker's "$" and the '*' stay outside the checksum.
  const std::string sum = HostRemoteChecksumOfSubstring(sentence, 1, sentence.size() - 2);
  sentence += sum;
  sentence += "\r\n";
  return sentence;
}

namespace HostRemoteText {
std::string Double(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return std::string(buffer, result.ptr);
}
std::string Int(long long value) { return std::to_string(value); }
// Four digits are the least width, not a limit: 26 gives "001A", 70000 gives "11170", and -1 gives
// "FFFFFFFF".
std::string Hex4(std::int32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(value));
  return buffer;
}
// Padded to at least four digits, so 7 gives "0007"; a negative value is read as unsigned, and -1
// gives "4294967295".
std::string Unsigned4(std::int32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04u", static_cast<unsigned>(value));
  return buffer;
}
}  // namespace HostRemoteText

using namespace HostRemoteText;

namespace {
// The checksum sent back is the one computed here from the received text, not the field the host
// sent. After a checksum error the host can thus compare it with its own.
std::string CERBody(const char* code, const CHostRemoteParserRecord& record, const std::string& quote) {
  return std::string("CER,") + code + "," + record.ComputeChecksum() + "," + quote;
}
}  // namespace

// Quotes the sentence from its "$" through its checksum field. The CR LF is cut off because
// BuildSentence adds its own, and one inside the body would end the reply early.
std::string CHostRemoteInvalidArgsErrorResponse::GetBody() {
  std::string sentence = record_.GetSentence();
  if (sentence.size() >= 2 && sentence.compare(sentence.size() - 2, 2, "\r\n") == 0) sentence.resize(sentence.size() - 2);
  return CERBody("INVAL", record_, sentence);
}

// Falls back to the whole body when there is no three-character word: "$AB,XYZ,1*" is quoted as
// "XYZ", but "$AB,XY,1*" as "XY,1".
std::string CHostRemoteNotACmdErrorResponse::GetBody() {
  const std::string word = record_.GetCommandWord();
  return CERBody("NACMD", record_, word.empty() ? record_.GetBody() : word);
}

std::string CHostRemoteChecksumErrorResponse::GetBody() { return CERBody("CHKSM", record_, record_.GetBody()); }

std::string CHostRemoteCmdSequenceError::GetBody() { return CERBody("ISCMD", record_, record_.GetBody()); }

std::string CHostRemoteOERResponse::GetBody() { return "OER," + Hex4(code_) + "," + Unsigned4(value_); }

// The casts make the indices unsigned before they are widened, so -1 is written as 4294967295 and
// no minus sign appears.
std::string CHostRemotePTDResponse::GetBody() {
  return "PTD," + Int(static_cast<std::uint32_t>(first_)) + "," + Int(static_cast<std::uint32_t>(last_));
}

CHostRemoteProbeDropOERResponse::CHostRemoteProbeDropOERResponse(CHostRemoteSession& session, std::int32_t dropId)
    : CHostRemoteOERResponse() {
  // Fills the base's code and value by reference; the base's GetBody later formats them like those
  // of any other OER reply.
  session.GetApplication().GetProbeDropFailure(dropId, code_, value_);
}

namespace {

// The two device forms differ in what they say of a unit that is not ready. With zr40 set, busy is
// tested before ready and takes precedence, and a status that is neither counts as IOFAILURE.
// Without it, busy is not asked about, and whatever is neither failed nor ready is STANDBY. A
// status that cannot be obtained is IOFAILURE in both.
std::string FormatDeviceStatusOf(CHostRemoteSession& session, bool zr40) {
  CHostRemoteApplication& application = session.GetApplication();
  std::int32_t status = HostRemoteUnitStatus::kUnknown;
  if (!application.GetDeviceStatus(session.GetConfiguration().GetDeviceName(), status)) return "IOFAILURE";
  if (application.IsDeviceIOFailure(status)) return "IOFAILURE";
  if (zr40) {
    if (application.IsDeviceBusy(status)) return "BUSY";
    if (application.IsDeviceReady(status)) return "READY";
    return "IOFAILURE";
  }
  if (application.IsDeviceReady(status)) return "READY";
  return "STANDBY";
}

// STA PROBE's fields, and STA ALL's: type, equation, the coefficients of t and t² (filled beforehand),
// terminal depth.
std::string ProbeFields(CHostRemoteSession& session, const std::string& b, const std::string& c) {
  return session.GetConfiguration().GetProbeTypeName() + "," + CHostRemoteSTAResponse::FormatFallRateEquation(session) +
         "," + b + "," + c + "," + CHostRemoteSTAResponse::FormatTerminalDepth(session);
}

}  // namespace

// The tests run in order and the first match names the equation; a kind that matches none of the
// three is reported as CUSTOM.
std::string CHostRemoteSTAResponse::FormatFallRateEquation(CHostRemoteSession& session) {
  CHostRemoteConfiguration& configuration = session.GetConfiguration();
  std::int32_t kind = HostRemoteEquation::kDefault;
  configuration.GetFallRateEquation(kind);
  if (configuration.IsOriginalFallRateEquation(kind)) return "ORIGINAL";
  if (configuration.IsDefaultFallRateEquation(kind)) return "DEFAULT";
  if (configuration.IsIGOSSFallRateEquation(kind)) return "IGOSS";
  return "CUSTOM";
}

// The configuration hands out three coefficients together; the first is read only to satisfy the
// call and does not reach the reply.
void CHostRemoteSTAResponse::FormatFallRateCoefficients(CHostRemoteSession& session, std::string& b, std::string& c) {
  double a = 0.0, bValue = 0.0, cValue = 0.0;
  session.GetConfiguration().GetFallRateCoefficients(a, bValue, cValue);
  b = Double(bValue);
  c = Double(cValue);
}

std::string CHostRemoteSTAResponse::FormatTerminalDepth(CHostRemoteSession& session) {
  double depth = 0.0;
  session.GetConfiguration().GetTerminalDepth(depth);
  return Double(depth);
}

std::string CHostRemoteSTAResponse::FormatStatusMode(CHostRemoteSession& session) {
  const CHostRemoteConfiguration& configuration = session.GetConfiguration();
  return configuration.IsStatusModeAll() ? "ALL" : configuration.IsStatusModeOptions() ? "OPTIONS" : "NONE";
}

std::string CHostRemoteSTAResponse::FormatTransferDelay(CHostRemoteSession& session) {
  return Int(session.GetConfiguration().GetTransferDelay());
}

std::string CHostRemoteSTAResponse::FormatUnits(CHostRemoteSession& session) {
  return session.GetConfiguration().IsEnglishUnits() ? "ENGLISH" : "METRIC";
}

std::string CHostRemoteSTAResponse::FormatDeviceStatusZR40(CHostRemoteSession& session) {
  return FormatDeviceStatusOf(session, true);
}

std::string CHostRemoteSTAResponse::FormatDeviceStatusZR30(CHostRemoteSession& session) {
  return FormatDeviceStatusOf(session, false);
}

// Eleven unlabelled fields follow "STA,ALL": device status, the five probe fields, launch, wait
// and depth intervals, transfer delay and units. Only their position identifies them, so a field
// added or moved shifts the meaning of those after it.
std::string CHostRemoteSTAAllStatusResponseZR40::GetBody() {
  std::string b, c;
  FormatFallRateCoefficients(session_, b, c);
  const CHostRemoteConfiguration& configuration = session_.GetConfiguration();
  return "STA,ALL," + FormatDeviceStatusZR40(session_) + "," + ProbeFields(session_, b, c) + "," +
         Int(configuration.GetLaunchInterval()) + "," + Int(configuration.GetWaitInterval()) + "," +
         Double(configuration.GetDepthInterval()) + "," + FormatTransferDelay(session_) + "," + FormatUnits(session_);
}

// Nine fields follow "STA,ALL". ProbeFields cannot be used here, because the status mode and the
// legacy value stand between the probe type and the equation. The last field is the constant NONE.
std::string CHostRemoteSTAAllStatusResponseZR30::GetBody() {
  std::string b, c;
  FormatFallRateCoefficients(session_, b, c);
  return "STA,ALL," + FormatDeviceStatusZR30(session_) + "," + session_.GetConfiguration().GetProbeTypeName() + "," +
         FormatStatusMode(session_) + "," + Int(session_.GetConfiguration().GetLegacyStatusValue()) + "," +
         FormatFallRateEquation(session_) + "," + b + "," + c + "," + FormatTerminalDepth(session_) + ",NONE";
}

std::string CHostRemoteSTADeviceStatusResponseZR40::GetBody() { return "STA,ZR40," + FormatDeviceStatusZR40(session_); }

std::string CHostRemoteSTADeviceStatusResponseZR30::GetBody() { return "STA,ZR30," + FormatDeviceStatusZR30(session_); }

std::string CHostRemoteSTATransferDelayResponse::GetBody() { return "STA,TRANSFER," + FormatTransferDelay(*source_); }

// The code is hexadecimal, while the value, an integer, is written with one decimal: code 26 and
// value 12 give "STA,LASTERROR,001A,12.0".
std::string CHostRemoteSTALastErrorResponse::GetBody() {
  char value[32];
  std::snprintf(value, sizeof value, "%.1f", static_cast<double>(source_->GetLastErrorValue()));
  return "STA,LASTERROR," + Hex4(static_cast<std::int32_t>(source_->GetLastErrorCode())) + "," + value;
}

std::string CHostRemoteSTADropIntervalResponse::GetBody() {
  const CHostRemoteConfiguration& configuration = source_->GetConfiguration();
  return "STA,DROP," + Int(configuration.GetWaitInterval()) + "," + Double(configuration.GetDepthInterval());
}

std::string CHostRemoteSTALoadLaunchResponse::GetBody() {
  return "STA,LOADLAUNCH," + Int(source_->GetConfiguration().GetLaunchInterval());
}

std::string CHostRemoteSTAProbeCfgResponse::GetBody() {
  std::string b, c;
  FormatFallRateCoefficients(*source_, b, c);
  return "STA,PROBE," + ProbeFields(*source_, b, c);
}

std::string CHostRemoteSTAProtocolResponse::GetBody() {
  return "STA,PROTOCOL," + source_->GetConfiguration().GetProtocolVersionText();
}

std::string CHostRemoteSTAUnitsResponse::GetBody() { return "STA,UNITS," + FormatUnits(*source_); }

std::string CHostRemoteSTAVersionResponse::GetBody() { return "STA,VERSION," + source_->GetApplicationVersion(); }

// Shares its stage numbers with HostRemotePDSWord but words them differently: stage 6 is
// ACQUISITION here and LAUNCH there, and stage 7 is INACTIVE here but TERMINATED there. Change the
// two together if the numbering changes.
const char* HostRemoteLLSWord(std::int32_t stage) {
  switch (stage) {
    case 2:
    case 3:
      return "LOAD";
    case 4:
      return "DETECT";
    case 5:
      return "LAUNCH";
    case 6:
      return "ACQUISITION";
    default:
      return "INACTIVE";
  }
}

const char* HostRemotePDSWord(std::int32_t stage) {
  switch (stage) {
    case 2:
    case 3:
    case 4:
    case 5:
      return "WAITING";
    case 6:
      return "LAUNCH";
    case 7:
      return "TERMINATED";
    default:
      return "INACTIVE";
  }
}

// For use without a drop: the stage is fixed as INACTIVE and only the launch interval is looked
// up.
CHostRemoteLLSResponse::CHostRemoteLLSResponse(CHostRemoteSession& session)
    : body_(std::string("LLS,INACTIVE,") + Int(session.GetConfiguration().GetLaunchInterval())) {}

CHostRemoteLLSResponse::CHostRemoteLLSResponse(CHostRemoteSession& session, std::int32_t dropId) {
  const std::int32_t interval = session.GetConfiguration().GetLaunchInterval();
  // The starting value -1 maps to INACTIVE, which is what the reply says if the application leaves
  // the stage unset. With stage 3 and an interval of 30 the body is "LLS,LOAD,30".
  std::int32_t stage = -1;
  session.GetApplication().GetProbeDropStage(dropId, stage);
  body_ = std::string("LLS,") + HostRemoteLLSWord(stage) + "," + Int(interval);
}

CHostRemotePDSResponse::CHostRemotePDSResponse(CHostRemoteSession& session, std::int32_t dropId) {
  std::int32_t stage = -1;
  session.GetApplication().GetProbeDropStage(dropId, stage);
  body_ = std::string("PDS,") + HostRemotePDSWord(stage);
}


// Writes the comma as well, so each call adds one complete field. The two marker values are
// matched exactly, before formatting, so that neither reaches the host as a number.
void WriteRTDValue(std::string& body, double value) {
  body += ',';
  if (value == kHostRemoteNoValue || value == kHostRemoteInvalidValue) {
    body += kHostRemoteInvalid;
    return;
  }
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  body.append(buffer, result.ptr);
}

// Depth and the second value are written in every case, so either marker in them becomes INVALID
// and the field count stays at two or three. Depth 10.5 and value 20.25 without a third give
// "RTD,10.5,20.25".
std::string CHostRemoteRTDResponse::GetBody() {
  std::string body = "RTD";
  WriteRTDValue(body, depth_);
  WriteRTDValue(body, a_);
  // A third value that is missing is written INVALID; one that is absent is left out.
  if (b_ != kHostRemoteNoValue) WriteRTDValue(body, b_);
  return body;
}

CHostRemoteDXIResponse::CHostRemoteDXIResponse(CHostRemoteSession& session, std::int32_t dropId) {
  std::string serial;
  double terminalDepth = 0.0;
  // Zeroed because all twelve are sent whatever the application fills in; an entry it leaves alone
  // goes out as "0", and the reply keeps its fourteen fields.
  double coefficients[12] = {};
  session.GetApplication().GetProbeDropInformation(dropId, serial, terminalDepth, coefficients);
  // Appended piece by piece: g++ 12 at -O3 takes "DXI," + serial for an overlapping copy and warns.
  body_ = "DXI,";
  body_ += serial;
  body_ += ',';
  body_ += Double(terminalDepth);
  for (double c : coefficients) {
    body_ += ',';
    body_ += Double(c);
  }
}

namespace {
// A date or time field out of range, compared unsigned, takes its replacement.
std::uint32_t InRange(std::int32_t value, std::uint32_t low, std::uint32_t high, std::uint32_t replacement) {
  const auto v = static_cast<std::uint32_t>(value);
  return v < low || v > high ? replacement : v;
}
}  // namespace

// The number of valid records, the launch date and time: 1 January 2000, 0:00:00 where the drop gives none. A
// drop whose first and last valid record are the same holds one record: counted as none, its host would never
// fetch it.
CHostRemoteDRAResponse::CHostRemoteDRAResponse(CHostRemoteSession& session, std::int32_t dropId) {
  CHostRemoteApplication& application = session.GetApplication();
  std::int32_t first = -1, last = -1;
  application.GetFirstValidIndex(dropId, first);
  application.GetLastValidIndex(dropId, last);
  // Both ends are inclusive: first 5 and last 9 count 5 records. An index still at -1, or a last
  // before the first, counts 0.
  const std::int32_t count = (first >= 0 && last >= first) ? last - first + 1 : 0;
  std::int32_t year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  application.GetLaunchDate(dropId, year, month, day);
  application.GetLaunchTime(dropId, hour, minute, second);
  // Day comes before month and year, and a comma ends the body. Each field is corrected by itself:
  // day 15 of month 13 is sent as day 15 of month 1.
  body_ = "DRA," + Int(count) + "," + Int(InRange(day, 1, 31, 1)) + "," + Int(InRange(month, 1, 12, 1)) + "," +
          Int(InRange(year, 2000, 100000, 2000)) + "," + Int(InRange(hour, 0, 23, 0)) + "," +
          Int(InRange(minute, 0, 59, 0)) + "," + Int(InRange(second, 0, 59, 0)) + ",";
}

CHostRemoteNTDResponse::CHostRemoteNTDResponse(CHostRemoteApplication& application) {
  // A field the clock leaves at -1 becomes 4294967295 when compared unsigned, lies above its range
  // and so takes the fallback.
  int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
  application.GetSystemTime(year, month, day, hour, minute, second);
  // The clock reply always carries six numbers: a field out of range takes its lowest value.
  const auto fix = [](int value, std::uint32_t low, std::uint32_t high, std::uint32_t fallback) {
    const auto v = static_cast<std::uint32_t>(value);
    return v < low || v > high ? fallback : v;
  };
  // Day first, without zero padding, and with a closing comma: 5 March 2024, 14:07:09 gives
  // "NTD,5,3,2024,14,7,9,". A year of 1999 is sent as 2000.
  body_ = "NTD," + Int(fix(day, 1, 31, 1)) + "," + Int(fix(month, 1, 12, 1)) + "," +
          Int(fix(year, 2000, 100000, 2000)) + "," + Int(fix(hour, 0, 23, 0)) + "," + Int(fix(minute, 0, 59, 0)) +
          "," + Int(fix(second, 0, 59, 0)) + ",";
}
