#include "hostremote/hostremote_commands.h"

#include <charconv>
#include <cmath>

#include "hostremote/hostremote_application.h"
#include "hostremote/hostremote_checksum.h"
#include "hostremote/hostremote_configuration.h"
#include "hostremote/hostremote_response.h"
#include "hostremote/hostremote_session.h"

void CHostRemoteCommandTask::Run(CHostRemoteSession& session, CHostRemoteApplication& application) {
  try {
    work_(session, application);
  } catch (const std::shared_ptr<CHostRemoteError>& error) {
    // An operational error logs itself while it answers; the others carry no lines.
    if (error) error->SendReplyFor(session, record_);
  }
}

void CHostRemoteCommandBase::Execute(const CHostRemoteParserRecord& record) {
  const std::vector<std::string> fields = record.GetFieldVector();
  std::vector<std::string> args;
  if (fields.size() > 3) args.assign(fields.begin() + 2, fields.end() - 1);
  if (auto work = ReadArguments(args))
    processor_.QueueTask(std::make_shared<CHostRemoteCommandTask>(record, std::move(*work)));
  else
    processor_.QueueTask(std::make_shared<CHostRemoteInvalidArgsErrorTask>(record));
}

namespace HostRemoteArgs {
std::optional<std::uint32_t> Unsigned(const std::string& field, std::optional<std::uint32_t> emptyValue) {
  if (field.empty()) return emptyValue;
  std::uint32_t value = 0;
  const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
  if (result.ec != std::errc() || result.ptr != field.data() + field.size()) return std::nullopt;
  return value;
}
std::optional<double> Number(const std::string& field) {
  if (field.empty()) return std::nullopt;
  double value = 0;
  const auto result = std::from_chars(field.data(), field.data() + field.size(), value, std::chars_format::fixed);
  if (result.ec != std::errc() || result.ptr != field.data() + field.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}
std::optional<double> NonNegative(const std::string& field, std::optional<double> emptyValue) {
  if (field.empty()) return emptyValue;
  const auto value = Number(field);
  if (!value || *value < 0.0) return std::nullopt;
  return value;
}
}  // namespace HostRemoteArgs

using Work = CHostRemoteCommandTask::Work;
using Args = std::vector<std::string>;
using namespace HostRemoteArgs;

namespace {
CHostRemoteCommandSet* Set(CHostRemoteSession& session) { return session.GetCommandSet(); }

[[noreturn]] void ThrowInvalid() { throw std::shared_ptr<CHostRemoteError>(new CHostRemoteInvalidArgsError()); }
}  // namespace

std::optional<Work> CHostRemoteIHRCommand::ReadArguments(const Args&) {
  return Work([](CHostRemoteSession& s, CHostRemoteApplication&) {
    s.OnIHR();
    if (auto* set = Set(s)) set->SendSTAAllStatus(s);
  });
}

std::optional<Work> CHostRemoteINICommandZR40::ReadArguments(const Args&) {
  return Work([](CHostRemoteSession& s, CHostRemoteApplication&) {
    if (auto* set = Set(s)) {
      set->SendSTAAllStatus(s);
      set->SendLLS(s);
    }
  });
}

std::optional<Work> CHostRemoteIPDCommand::ReadArguments(const Args& args) {
  if (args.size() != 1) return std::nullopt;
  const auto interval = Unsigned(args[0], 0u);
  if (!interval || *interval >= 600) return std::nullopt;
  const std::uint32_t seconds = *interval;
  return Work([seconds](CHostRemoteSession& s, CHostRemoteApplication&) {
    s.GetConfiguration().SetLaunchInterval(seconds);
    s.OnIPD();
  });
}

std::optional<Work> CHostRemoteQSTCommandZR40::ReadArguments(const Args& args) {
  if (args.size() != 1) return std::nullopt;
  using Send = void (CHostRemoteCommandSet::*)(CHostRemoteSession&);
  static const std::pair<const char*, Send> kItems[] = {
      {"ALL", &CHostRemoteCommandSet::SendSTAAllStatus},
      {"DROP", &CHostRemoteCommandSet::SendSTADropInterval},
      {"LASTERROR", &CHostRemoteCommandSet::SendSTALastError},
      {"LOADLAUNCH", &CHostRemoteCommandSet::SendSTALoadLaunch},
      {"ZR40", &CHostRemoteCommandSet::SendSTADeviceStatus},
      {"PROBE", &CHostRemoteCommandSet::SendSTAProbeCfg},
      {"PROTOCOL", &CHostRemoteCommandSet::SendSTAProtocol},
      {"TRANSFER", &CHostRemoteCommandSet::SendSTATransferDelay},
      {"UNITS", &CHostRemoteCommandSet::SendSTAUnits},
      {"VERSION", &CHostRemoteCommandSet::SendSTAVersion},
  };
  for (const auto& [word, send] : kItems) {
    if (args[0] == word) {
      const Send chosen = send;
      return Work([chosen](CHostRemoteSession& s, CHostRemoteApplication&) {
        if (auto* set = Set(s)) (set->*chosen)(s);
      });
    }
  }
  return std::nullopt;
}

std::optional<Work> CHostRemoteSCCCommand::ReadArguments(const Args&) {
  return Work([](CHostRemoteSession& s, CHostRemoteApplication&) {
    if (auto* set = Set(s)) set->SendSTAProbeCfg(s);
  });
}

std::optional<Work> CHostRemoteSDSCommand::ReadArguments(const Args& args) {
  if (args.size() != 2) return std::nullopt;
  const auto wait = Unsigned(args[0], 0u);
  const auto depth = NonNegative(args[1], 0.0);
  if (!wait || *wait >= 6000 || !depth || *depth >= 10000.0) return std::nullopt;
  const double w = *wait, d = *depth;
  return Work([w, d](CHostRemoteSession& s, CHostRemoteApplication&) {
    s.GetConfiguration().SetWaitInterval(w);
    s.GetConfiguration().SetDepthInterval(d);
    if (auto* set = Set(s)) set->SendSTADropInterval(s);
  });
}

std::optional<Work> CHostRemoteSDUCommand::ReadArguments(const Args& args) {
  if (args.size() != 1 || (args[0] != "ENGLISH" && args[0] != "METRIC")) return std::nullopt;
  const bool english = args[0] == "ENGLISH";
  return Work([english](CHostRemoteSession& s, CHostRemoteApplication&) {
    if (english)
      s.GetConfiguration().SetEnglishUnits();
    else
      s.GetConfiguration().SetMetricUnits();
    if (auto* set = Set(s)) set->SendSTAUnits(s);
  });
}

std::optional<Work> CHostRemoteSHRCommand::ReadArguments(const Args&) {
  return Work([](CHostRemoteSession& s, CHostRemoteApplication&) {
    s.OnSHR();
    if (auto* set = Set(s)) set->SendRCA(s);
  });
}

// SPT: every field is checked before anything changes, and every change goes to the probe configuration
// that the host remote probe drop configuration owns, never to one the operator uses.
std::optional<Work> CHostRemoteSPTCommand::ReadArguments(const Args& args) {
  if (args.size() != 5) return std::nullopt;
  const std::string type = args[0];
  const std::string equation = args[1];
  if (!equation.empty() && equation != "DEFAULT" && equation != "ORIGINAL" && equation != "IGOSS" &&
      equation != "CUSTOM")
    return std::nullopt;
  std::optional<double> b, c;
  if (equation == "CUSTOM") {
    b = Number(args[2]);
    c = Number(args[3]);
    if (!b || !c) return std::nullopt;
  }
  const std::string depthText = args[4];
  std::optional<double> depth;
  if (!depthText.empty() && depthText != "DEFAULT") {
    depth = NonNegative(depthText, std::nullopt);
    if (!depth) return std::nullopt;
  }
  return Work([=](CHostRemoteSession& s, CHostRemoteApplication& application) {
    if (!type.empty() && !application.IsProbeTypeName(type)) ThrowInvalid();
    CHostRemoteConfiguration& configuration = s.GetConfiguration();
    const std::string name = configuration.MakeHostProbeConfiguration(type);
    if (equation == "DEFAULT" || equation == "ORIGINAL") application.SetDefaultFallRateEquation(name);
    if (equation == "IGOSS") application.SetIGOSSFallRateEquation(name);
    if (equation == "CUSTOM" && !application.SetCustomFallRateEquation(name, 0.0, *b, *c)) ThrowInvalid();
    if (depthText == "DEFAULT") application.UseStandardTerminalDepth(name);
    if (depth && !application.SetTerminalDepth(name, *depth)) ThrowInvalid();
    if (auto* set = Set(s)) set->SendSTAProbeCfg(s);
  });
}

std::optional<Work> CHostRemoteSSUCommand::ReadArguments(const Args& args) {
  if (args.size() != 1) return std::nullopt;
  const auto interval = Unsigned(args[0], std::nullopt);
  if (!interval || *interval >= 600) return std::nullopt;
  const std::uint32_t seconds = *interval;
  return Work([seconds](CHostRemoteSession& s, CHostRemoteApplication&) {
    s.GetConfiguration().SetLaunchInterval(seconds);
    if (auto* set = Set(s)) {
      set->SendSTALoadLaunch(s);
      set->SendLLS(s);
    }
  });
}

std::optional<Work> CHostRemoteSTDCommand::ReadArguments(const Args& args) {
  if (args.size() != 6) return std::nullopt;
  std::uint32_t v[6];
  static const std::uint32_t kLow[6] = {1, 1, 2000, 0, 0, 0};
  static const std::uint32_t kHigh[6] = {31, 12, 100000, 23, 59, 59};
  for (int i = 0; i < 6; ++i) {
    const auto value = Unsigned(args[i], std::nullopt);
    if (!value || *value < kLow[i] || *value > kHigh[i]) return std::nullopt;
    v[i] = *value;
  }
  const int day = v[0], month = v[1], year = v[2], hour = v[3], minute = v[4], second = v[5];
  return Work([=](CHostRemoteSession& s, CHostRemoteApplication& application) {
    const bool set = application.SetSystemTime(year, month, day, hour, minute, second);
    if (auto* commands = Set(s)) {
      if (!set) commands->SendOER(s, 101, 0);
      commands->SendNTD(s);
    }
  });
}

std::optional<Work> CHostRemoteSTSCommand::ReadArguments(const Args& args) {
  if (args.size() != 1) return std::nullopt;
  const auto delay = Unsigned(args[0], 0u);
  if (!delay || *delay >= 10000) return std::nullopt;
  const std::uint32_t value = *delay;
  return Work([value](CHostRemoteSession& s, CHostRemoteApplication&) {
    s.GetConfiguration().SetTransferDelay(value);
    if (auto* set = Set(s)) set->SendSTATransferDelay(s);
  });
}

std::optional<Work> CHostRemoteTDRCommand::ReadArguments(const Args& args) {
  if (args.size() != 2) return std::nullopt;
  const auto first = Unsigned(args[0], std::nullopt);
  const auto last = Unsigned(args[1], std::nullopt);
  if (!first || !last || *first < 1 || *first > 1000000 || *last < 1 || *last > 1000000) return std::nullopt;
  const std::int32_t a = static_cast<std::int32_t>(*first), b = static_cast<std::int32_t>(*last);
  return Work([a, b](CHostRemoteSession& s, CHostRemoteApplication&) {
    CHostRemoteTextResponse ptd("PTD," + std::to_string(a) + "," + std::to_string(b));
    s.SendResponse(ptd);
    try {
      s.RequestDataTransfer(a - 1, b - 1);
    } catch (const std::shared_ptr<CHostRemoteError>& error) {
      // The PTD went out already: the error answers without the sentence.
      if (error) error->SendReply(s);
    }
  });
}

std::optional<Work> CHostRemoteTPDCommand::ReadArguments(const Args&) {
  return Work([](CHostRemoteSession& s, CHostRemoteApplication&) { s.OnTPD(); });
}

// ---- Transfers ----

namespace {

constexpr double kFeetPerMetre = 3.280839895;

double Fahrenheit(double celsius) { return celsius * 9.0 / 5.0 + 32.0; }

struct FamilyRecord {
  double time = -9999.0, depth = -9999.0, resistance = -9999.0, frequency = -9999.0, temperature = -9999.0,
         conductivity = -9999.0, soundVelocity = -9999.0, salinity = -9999.0, density = -9999.0;
  std::int32_t rawWord = 0;
};

constexpr double kNone = -9999.0;

FamilyRecord ReadRecord(CHostRemoteApplication& application, std::int32_t dropId, std::int32_t index,
                        HostRemoteFamily family) {
  FamilyRecord r;
  switch (family) {
    case HostRemoteFamily::XBT:
      application.GetXBTRecord(dropId, index, r.time, r.depth, r.resistance, r.temperature, r.soundVelocity);
      break;
    case HostRemoteFamily::XSV:
      application.GetXSVRecord(dropId, index, r.time, r.depth, r.frequency, r.soundVelocity);
      break;
    case HostRemoteFamily::XCTD:
      application.GetXCTDRecord(dropId, index, r.rawWord, r.time, r.depth, r.temperature, r.conductivity,
                                r.soundVelocity, r.salinity, r.density);
      break;
  }
  return r;
}

// Converts depth, temperature and sound velocity to the host's units in place (missing values stay).
void ToHostUnits(FamilyRecord& r, bool english) {
  if (!english) return;
  if (r.depth != kNone) r.depth *= kFeetPerMetre;
  if (r.temperature != kNone) r.temperature = Fahrenheit(r.temperature);
  if (r.soundVelocity != kNone) r.soundVelocity *= kFeetPerMetre;
}

class CRealTimeTransfer : public CHostRemoteDataTransfer {
 public:
  CRealTimeTransfer(CHostRemoteSession& session, std::int32_t dropId, HostRemoteFamily family)
      : session_(session), dropId_(dropId), family_(family) {}
  void Reset() override { started_ = false; }
  void SetRange(std::int32_t, std::int32_t) override { Reset(); }
  void Process() override {
    const double interval = session_.GetConfiguration().GetDepthInterval();
    if (interval <= 0.0) return;
    CHostRemoteApplication& application = session_.GetApplication();
    std::int32_t count = -1, first = -1;
    if (!application.GetRecordCount(dropId_, count) || count < 0) return;
    if (!started_) {
      if (!application.GetFirstValidIndex(dropId_, first) || first < 0) return;
      next_ = first;
      step_ = interval;
      started_ = true;
    }
    CHostRemoteCommandSet* set = session_.GetCommandSet();
    const bool english = session_.GetConfiguration().IsEnglishUnits();
    for (; next_ < count; ++next_) {
      FamilyRecord r = ReadRecord(application, dropId_, next_, family_);
      if (r.depth == kNone || r.depth < step_) continue;
      // One reply per record that reaches the step; a record past several steps moves past all of them.
      while (step_ <= r.depth) step_ += interval;
      ToHostUnits(r, english);
      if (!set) continue;
      if (family_ == HostRemoteFamily::XCTD)
        set->SendXCTDRTD(session_, r.depth, r.temperature, r.conductivity);
      else
        set->SendRTD(session_, r.depth, family_ == HostRemoteFamily::XBT ? r.temperature : r.soundVelocity);
    }
  }

 private:
  CHostRemoteSession& session_;
  std::int32_t dropId_;
  HostRemoteFamily family_;
  bool started_ = false;
  std::int32_t next_ = 0;
  double step_ = 0.0;
};

std::string Fixed(double value, int decimals) {
  if (value == kNone) return kHostRemoteInvalid;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

class CStoredTransfer : public CHostRemoteDataTransfer {
 public:
  CStoredTransfer(CHostRemoteSession& session, std::int32_t dropId, HostRemoteFamily family, std::int32_t first,
                  std::int32_t last)
      : session_(session), dropId_(dropId), family_(family), first_(first), last_(last) {}
  void Reset() override {}
  void SetRange(std::int32_t first, std::int32_t last) override {
    first_ = first;
    last_ = last;
  }
  void Process() override {
    CHostRemoteApplication& application = session_.GetApplication();
    std::int32_t count = -1, base = -1;
    if (!application.GetRecordCount(dropId_, count) || count < 0) return;
    if (!application.GetFirstValidIndex(dropId_, base) || base < 0) return;
    long long from = first_ < 0 ? 0 : first_;
    long long to = last_ < 0 ? static_cast<long long>(count) - 1 - base : last_;
    if (from > to) std::swap(from, to);
    const bool english = session_.GetConfiguration().IsEnglishUnits();
    for (long long n = from; n <= to && base + n < count; ++n) {
      FamilyRecord r = ReadRecord(application, dropId_, static_cast<std::int32_t>(base + n), family_);
      ToHostUnits(r, english);
      std::string line = std::to_string(n + 1) + "," + Fixed(r.time, 1) + ",";
      switch (family_) {
        case HostRemoteFamily::XBT:
          line += Fixed(r.resistance, 3) + "," + Fixed(r.depth, 2) + "," + Fixed(r.temperature, 2) + "," +
                  Fixed(r.soundVelocity, 3);
          break;
        case HostRemoteFamily::XSV:
          line += Fixed(r.frequency, 3) + "," + Fixed(r.depth, 2) + "," + Fixed(r.soundVelocity, 3);
          break;
        case HostRemoteFamily::XCTD: {
          char word[16];
          std::snprintf(word, sizeof word, "%08X", static_cast<unsigned>(r.rawWord));
          line += std::string(word) + ",00000000," + Fixed(r.depth, 2) + "," + Fixed(r.temperature, 2) + "," +
                  Fixed(r.conductivity, 2) + "," + Fixed(r.salinity, 3) + "," + Fixed(r.soundVelocity, 3) + "," +
                  Fixed(r.density, 3);
          break;
        }
      }
      session_.SendSentence(line + "*" + HostRemoteChecksum(line) + "\r\n");
    }
  }

 private:
  CHostRemoteSession& session_;
  std::int32_t dropId_;
  HostRemoteFamily family_;
  std::int32_t first_;
  std::int32_t last_;
};

}  // namespace

std::unique_ptr<CHostRemoteDataTransfer> CreateHostRemoteRTDProcessing(CHostRemoteSession& session,
                                                                       std::int32_t dropId, HostRemoteFamily family) {
  return std::make_unique<CRealTimeTransfer>(session, dropId, family);
}

std::unique_ptr<CHostRemoteDataTransfer> CreateHostRemoteTDRProcessing(CHostRemoteSession& session,
                                                                       std::int32_t dropId, HostRemoteFamily family,
                                                                       std::int32_t first, std::int32_t last) {
  return std::make_unique<CStoredTransfer>(session, dropId, family, first, last);
}
