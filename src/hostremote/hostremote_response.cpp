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
  sentence += '*';
  sentence += HostRemoteChecksumOfSubstring(sentence, 1, sentence.size() - 2);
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
std::string Hex4(std::int32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(value));
  return buffer;
}
std::string Unsigned4(std::int32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04u", static_cast<unsigned>(value));
  return buffer;
}
}  // namespace HostRemoteText

using namespace HostRemoteText;

std::string CHostRemoteCERResponse::GetBody() {
  return std::string("CER,") + code_ + "," + record_.ComputeChecksum() + "," + Quote();
}

std::string CHostRemoteNotACmdErrorResponse::Quote() const {
  const std::string word = record_.GetCommandWord();
  return word.empty() ? record_.GetBody() : word;
}

std::string CHostRemoteInvalidArgsErrorResponse::Quote() const {
  std::string text = record_.GetSentence();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

std::string CHostRemoteOERResponse::GetBody() { return "OER," + Hex4(code_) + "," + Unsigned4(value_); }

CHostRemoteProbeDropOERResponse::CHostRemoteProbeDropOERResponse(CHostRemoteSession& session, std::int32_t dropId)
    : CHostRemoteOERResponse(-1, -1) {
  session.GetApplication().GetProbeDropFailure(dropId, code_, value_);
}

namespace {

std::string DeviceStatusWord(CHostRemoteSession& session, bool zr40) {
  CHostRemoteApplication& application = session.GetApplication();
  std::int32_t status = HostRemoteUnitStatus::kUnknown;
  application.GetDeviceStatus(session.GetConfiguration().GetDeviceName(), status);
  if (application.IsDeviceReady(status)) return "READY";
  if (application.IsDeviceBusy(status)) return zr40 ? "BUSY" : "IOFAILURE";
  if (!zr40 && application.IsDeviceStandby(status)) return "STANDBY";
  return "IOFAILURE";
}

struct ProbeSettings {
  std::string type;
  std::string equation = "DEFAULT";
  double b = 0.0, c = 0.0, terminalDepth = 0.0;
};

ProbeSettings ReadProbeSettings(CHostRemoteSession& session) {
  ProbeSettings settings;
  CHostRemoteApplication& application = session.GetApplication();
  const std::string name = session.GetConfiguration().GetProbeConfigurationName();
  if (name.empty() || !application.ProbeConfigurationExists(name)) return settings;
  application.GetProbeTypeName(name, settings.type);
  std::int32_t kind = HostRemoteEquation::kDefault;
  application.GetFallRateEquation(name, kind);
  if (application.IsIGOSSFallRateEquation(kind)) settings.equation = "IGOSS";
  if (application.IsCustomFallRateEquation(kind)) settings.equation = "CUSTOM";
  double a = 0.0;
  application.GetFallRateCoefficients(name, a, settings.b, settings.c);
  application.GetTerminalDepth(name, settings.terminalDepth);
  return settings;
}

std::string UnitsWord(CHostRemoteSession& session) {
  return session.GetConfiguration().IsEnglishUnits() ? "ENGLISH" : "METRIC";
}

}  // namespace

std::string CHostRemoteSTAAllStatusResponseZR40::GetBody() {
  const CHostRemoteConfiguration& configuration = session_.GetConfiguration();
  const ProbeSettings probe = ReadProbeSettings(session_);
  return "STA,ALL," + DeviceStatusWord(session_, true) + "," + probe.type + "," + probe.equation + "," +
         Double(probe.b) + "," + Double(probe.c) + "," + Double(probe.terminalDepth) + "," +
         Int(configuration.GetLaunchInterval()) + "," + Int(configuration.GetWaitInterval()) + "," +
         Double(configuration.GetDepthInterval()) + "," + Int(configuration.GetTransferDelay()) + "," +
         UnitsWord(session_);
}

std::string CHostRemoteSTAAllStatusResponseZR30::GetBody() {
  const ProbeSettings probe = ReadProbeSettings(session_);
  return "STA,ALL," + DeviceStatusWord(session_, false) + "," + probe.type + ",ALL,0," + probe.equation + "," +
         Double(probe.b) + "," + Double(probe.c) + "," + Double(probe.terminalDepth) + ",NONE";
}

std::string CHostRemoteSTADeviceStatusResponse::GetBody() {
  return std::string("STA,") + (zr40_ ? "ZR40," : "ZR30,") + DeviceStatusWord(session_, zr40_);
}

std::string CHostRemoteSTAItemResponse::GetBody() {
  const CHostRemoteConfiguration& configuration = session_.GetConfiguration();
  switch (item_) {
    case Item::Transfer:
      return "STA,TRANSFER," + Int(configuration.GetTransferDelay());
    case Item::LastError:
      return "STA,LASTERROR,0000,0.0";
    case Item::Drop:
      return "STA,DROP," + Int(configuration.GetWaitInterval()) + "," + Double(configuration.GetDepthInterval());
    case Item::LoadLaunch:
      return "STA,LOADLAUNCH," + Int(configuration.GetLaunchInterval());
    case Item::Probe: {
      const ProbeSettings probe = ReadProbeSettings(session_);
      return "STA,PROBE," + probe.type + "," + probe.equation + "," + Double(probe.b) + "," + Double(probe.c) + "," +
             Double(probe.terminalDepth);
    }
    case Item::Protocol:
      return "STA,PROTOCOL," + HostRemoteProtocolText(configuration.GetProtocolVersion());
    case Item::Units:
      return "STA,UNITS," + UnitsWord(session_);
    case Item::Version:
      return "STA,VERSION," + session_.GetApplication().GetApplicationVersion();
  }
  return {};
}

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

CHostRemoteLLSResponse::CHostRemoteLLSResponse(CHostRemoteSession& session)
    : body_(std::string("LLS,INACTIVE,") + Int(session.GetConfiguration().GetLaunchInterval())) {}

CHostRemoteLLSResponse::CHostRemoteLLSResponse(CHostRemoteSession& session, std::int32_t dropId) {
  std::int32_t stage = -1;
  session.GetApplication().GetProbeDropStage(dropId, stage);
  body_ = std::string("LLS,") + HostRemoteLLSWord(stage) + "," + Int(session.GetConfiguration().GetLaunchInterval());
}

CHostRemotePDSResponse::CHostRemotePDSResponse(CHostRemoteSession& session, std::int32_t dropId) {
  std::int32_t stage = -1;
  session.GetApplication().GetProbeDropStage(dropId, stage);
  body_ = std::string("PDS,") + HostRemotePDSWord(stage);
}

std::string CHostRemoteRTDResponse::GetBody() {
  auto value = [](double v) { return v == -9999.0 ? std::string(kHostRemoteInvalid) : Double(v); };
  std::string body = "RTD," + Double(depth_) + "," + value(a_);
  if (three_) body += "," + value(b_);
  return body;
}

CHostRemoteDXIResponse::CHostRemoteDXIResponse(CHostRemoteSession& session, std::int32_t dropId) {
  std::string serial;
  double terminalDepth = 0.0;
  double coefficients[12] = {};
  session.GetApplication().GetProbeDropInformation(dropId, serial, terminalDepth, coefficients);
  body_ = "DXI," + serial + "," + Double(terminalDepth);
  for (double c : coefficients) body_ += "," + Double(c);
}

CHostRemoteDRAResponse::CHostRemoteDRAResponse(CHostRemoteSession& session, std::int32_t dropId) {
  CHostRemoteApplication& application = session.GetApplication();
  std::int32_t first = -1, last = -1;
  application.GetFirstValidIndex(dropId, first);
  application.GetLastValidIndex(dropId, last);
  const std::int32_t count = (first >= 0 && last >= first) ? last - first + 1 : 0;
  std::int32_t year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  application.GetLaunchDate(dropId, year, month, day);
  application.GetLaunchTime(dropId, hour, minute, second);
  body_ = "DRA," + Int(count) + "," + Int(day) + "," + Int(month) + "," + Int(year) + "," + Int(hour) + "," +
          Int(minute) + "," + Int(second) + ",";
}

CHostRemoteNTDResponse::CHostRemoteNTDResponse(CHostRemoteApplication& application) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  application.GetSystemTime(year, month, day, hour, minute, second);
  body_ = "NTD," + Int(day) + "," + Int(month) + "," + Int(year) + "," + Int(hour) + "," + Int(minute) + "," +
          Int(second) + ",";
}
