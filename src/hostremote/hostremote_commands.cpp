#include "hostremote/hostremote_commands.h"


#include "hostremote/hostremote_application.h"
#include "hostremote/hostremote_arguments.h"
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

// An empty field asks for no periodic replies; a value the protocol does not allow is refused rather than
// read as 0, which would switch the periodic replies off unasked.
std::optional<Work> CHostRemoteIPDCommand::ReadArguments(const Args& args) {
  if (args.empty()) return std::nullopt;
  const auto interval = args[0].empty() ? std::optional<std::uint32_t>(0u) : ReadUnsigned(args[0]);
  if (!interval || *interval >= 600) return std::nullopt;
  const std::uint32_t seconds = *interval;
  return Work([seconds](CHostRemoteSession& s, CHostRemoteApplication&) {
    s.GetConfiguration().SetLaunchInterval(seconds);
    s.OnIPD();
  });
}

std::optional<Work> CHostRemoteQSTCommandZR40::ReadArguments(const Args& args) {
  if (args.empty()) return std::nullopt;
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
  if (args.size() < 2) return std::nullopt;
  const auto wait = args[0].empty() ? std::optional<std::uint32_t>(0u) : ReadUnsigned(args[0]);
  if (!wait || *wait >= 6000) return std::nullopt;
  const auto depth = args[1].empty() ? std::optional<double>(0.0) : ReadNumber(args[1]);
  if (!depth || *depth < 0.0 || *depth >= 10000.0) return std::nullopt;
  const double w = *wait, d = *depth;
  return Work([w, d](CHostRemoteSession& s, CHostRemoteApplication&) {
    s.GetConfiguration().SetWaitInterval(w);
    s.GetConfiguration().SetDepthInterval(d);
    if (auto* set = Set(s)) set->SendSTADropInterval(s);
  });
}

std::optional<Work> CHostRemoteSDUCommand::ReadArguments(const Args& args) {
  if (args.empty() || (args[0] != "ENGLISH" && args[0] != "METRIC")) return std::nullopt;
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

namespace {

// What a probe configuration holds of the settings SPT changes, to put them back when one is refused.
struct ProbeSnapshot {
  std::int32_t equation = HostRemoteEquation::kDefault;
  double a = 0.0, b = 0.0, c = 0.0;
  bool standardDepth = true;
  double depth = 0.0;
};

ProbeSnapshot TakeSnapshot(CHostRemoteApplication& application, const std::string& name) {
  ProbeSnapshot snapshot;
  application.GetFallRateEquation(name, snapshot.equation);
  application.GetFallRateCoefficients(name, snapshot.a, snapshot.b, snapshot.c);
  application.UsesStandardTerminalDepth(name, snapshot.standardDepth);
  application.GetTerminalDepth(name, snapshot.depth);
  return snapshot;
}

void Restore(CHostRemoteApplication& application, const std::string& name, const ProbeSnapshot& snapshot) {
  if (application.IsIGOSSFallRateEquation(snapshot.equation))
    application.SetIGOSSFallRateEquation(name);
  else if (application.IsCustomFallRateEquation(snapshot.equation))
    application.SetCustomFallRateEquation(name, snapshot.a, snapshot.b, snapshot.c);
  else
    application.SetDefaultFallRateEquation(name);
  if (snapshot.standardDepth)
    application.UseStandardTerminalDepth(name);
  else
    application.SetTerminalDepth(name, snapshot.depth);
}

// SPT: all five fields are checked before anything changes; a value the probe configuration refuses is
// answered CER INVAL and every change of the sentence is undone. Changes go to the probe configuration the
// host owns (named after its probe drop configuration and the type), never to one the operator uses.
void RunSPT(CHostRemoteSession& s, CHostRemoteApplication& application, const Args& args) {
  if (args.size() < 5) ThrowInvalid();
  const std::string& type = args[0];
  const std::string& equation = args[1];
  const std::string& depthText = args[4];
  if (!type.empty() && !application.IsProbeTypeName(type)) ThrowInvalid();
  if (!equation.empty() && equation != "DEFAULT" && equation != "ORIGINAL" && equation != "IGOSS" &&
      equation != "CUSTOM")
    ThrowInvalid();
  std::optional<double> b, c;
  if (equation == "CUSTOM") {
    b = ReadNumber(args[2]);
    c = ReadNumber(args[3]);
    if (!b || !c) ThrowInvalid();
  }
  std::optional<double> depth;
  if (!depthText.empty() && depthText != "DEFAULT") {
    depth = ReadNumber(depthText);
    if (!depth) ThrowInvalid();
  }
  if (!type.empty() || !equation.empty() || !depthText.empty()) {
    CHostRemoteConfiguration& configuration = s.GetConfiguration();
    const std::string before = configuration.GetProbeConfigurationName();
    const std::string name = configuration.MakeHostProbeConfiguration(type);
    const ProbeSnapshot snapshot = TakeSnapshot(application, name);
    bool accepted = true;
    if (equation == "DEFAULT" || equation == "ORIGINAL") application.SetDefaultFallRateEquation(name);
    if (equation == "IGOSS") application.SetIGOSSFallRateEquation(name);
    if (equation == "CUSTOM") accepted = application.SetCustomFallRateEquation(name, 0.0, *b, *c);
    if (accepted && depthText == "DEFAULT") application.UseStandardTerminalDepth(name);
    if (accepted && depth) accepted = application.SetTerminalDepth(name, *depth);
    if (!accepted) {
      Restore(application, name, snapshot);
      if (before != name && !before.empty())
        application.SetProbeConfigurationName(configuration.GetProbeDropConfigurationName(), before);
      s.ConfigurationChanged();
      ThrowInvalid();
    }
    s.ConfigurationChanged();
  }
  if (auto* set = Set(s)) set->SendSTAProbeCfg(s);
}

}  // namespace

// The sentence is read when the task runs, so that every answer, a refusal included, comes from the task.
std::optional<Work> CHostRemoteSPTCommand::ReadArguments(const Args& args) {
  return Work([args](CHostRemoteSession& s, CHostRemoteApplication& application) { RunSPT(s, application, args); });
}

std::optional<Work> CHostRemoteSSUCommand::ReadArguments(const Args& args) {
  if (args.empty() || args[0].empty()) return std::nullopt;
  const auto interval = ReadUnsigned(args[0]);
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
  if (args.size() < 6) return std::nullopt;
  std::uint32_t v[6];
  static const std::uint32_t kLow[6] = {1, 1, 2000, 0, 0, 0};
  static const std::uint32_t kHigh[6] = {31, 12, 100000, 23, 59, 59};
  for (int i = 0; i < 6; ++i) {
    const auto value = args[i].empty() ? std::nullopt : ReadUnsigned(args[i]);
    if (!value || *value < kLow[i] || *value > kHigh[i]) return std::nullopt;
    v[i] = *value;
  }
  const int day = v[0], month = v[1], year = v[2], hour = v[3], minute = v[4], second = v[5];
  return Work([=](CHostRemoteSession& s, CHostRemoteApplication& application) {
    // The computer's clock is never set for a host: the application refuses, and the host hears so.
    const bool set = application.SetSystemTime(year, month, day, hour, minute, second);
    if (auto* commands = Set(s)) {
      if (!set) commands->SendOER(s, 101, 0);
      commands->SendNTD(s);
    }
  });
}

std::optional<Work> CHostRemoteSTSCommand::ReadArguments(const Args& args) {
  if (args.empty()) return std::nullopt;
  const auto delay = args[0].empty() ? std::optional<std::uint32_t>(0u) : ReadUnsigned(args[0]);
  if (!delay || *delay >= 10000) return std::nullopt;
  const std::uint32_t value = *delay;
  return Work([value](CHostRemoteSession& s, CHostRemoteApplication&) {
    s.GetConfiguration().SetTransferDelay(value);
    if (auto* set = Set(s)) set->SendSTATransferDelay(s);
  });
}

std::optional<Work> CHostRemoteTDRCommand::ReadArguments(const Args& args) {
  if (args.size() < 2) return std::nullopt;
  std::int32_t range[2];
  for (int i = 0; i < 2; ++i) {
    const auto value = args[i].empty() ? std::nullopt : ReadUnsigned(args[i]);
    if (!value || *value < 1 || *value > 1000000) return std::nullopt;
    range[i] = static_cast<std::int32_t>(*value);
  }
  const std::int32_t a = range[0], b = range[1];
  return Work([a, b](CHostRemoteSession& s, CHostRemoteApplication&) {
    // The ended drop's transfer announces itself with PTD and its line count; without one the host hears
    // PTD with no lines, and the reason when the state does not allow a transfer.
    auto announceNone = [&] {
      CHostRemotePTDResponse ptd(a, b, 0);
      s.SendResponse(ptd);
    };
    try {
      if (!s.RequestDataTransfer(a - 1, b - 1)) announceNone();
    } catch (const std::shared_ptr<CHostRemoteError>& error) {
      announceNone();
      if (error) error->SendReply(s);
    }
  });
}

std::optional<Work> CHostRemoteTPDCommand::ReadArguments(const Args&) {
  return Work([](CHostRemoteSession& s, CHostRemoteApplication&) { s.OnTPD(); });
}
