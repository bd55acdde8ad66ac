/*
 * Turns parsed host sentences into queued tasks and defines what those tasks do. Execute passes
 * the argument fields to the command's ReadArguments, which returns either a function to run later
 * or nothing, and nothing queues an invalid-arguments error instead. When the task runs, the
 * function gets the session and the application; typically it stores a setting in the session's
 * configuration and then answers through the session's command set. Commands that use arguments
 * check them before queueing, except SPT, which checks them inside its task.
 */
#include "hostremote/hostremote_commands.h"

#include <iterator>
#include <list>

#include "hostremote/hostremote_application.h"
#include "hostremote/hostremote_arguments.h"
#include "hostremote/hostremote_checksum.h"
#include "hostremote/hostremote_configuration.h"
#include "hostremote/hostremote_response.h"
#include "hostremote/hostremote_session.h"

// Runs the stored function and turns a thrown host remote error into a reply tied to the record
// that caused it. Exceptions of other types pass through to the caller.
void CHostRemoteCommandTask::Run(CHostRemoteSession& session, CHostRemoteApplication& application) {
  try {
    work_(session, application);
  } catch (const std::shared_ptr<CHostRemoteError>& error) {
    // An operational error logs itself while it answers; the others carry no lines.
    if (error) error->SendReplyFor(session, record_);
  }
}

// Arguments are read at once, but both outcomes go through the processor's queue, so a refusal is
// not answered ahead of tasks queued earlier.
void CHostRemoteCommandBase::Execute(const CHostRemoteParserRecord& record) {
  std::list<std::string> fields;
  record.GetFields(fields);
  std::vector<std::string> args;
  // Drops the first two fields and the last one: five fields leave the third and fourth as
  // arguments. The size test also keeps next and prev inside the list; with three fields or fewer
  // args stays empty, and commands that need an argument refuse.
  if (fields.size() > 3) args.assign(std::next(fields.begin(), 2), std::prev(fields.end()));
  if (auto work = ReadArguments(args))
    processor_.QueueTask(std::make_shared<CHostRemoteCommandTask>(record, std::move(*work)));
  else
    processor_.QueueTask(std::make_shared<CHostRemoteInvalidArgsErrorTask>(record));
}


using Work = CHostRemoteCommandTask::Work;
using Args = std::vector<std::string>;
using namespace HostRemoteArgs;

namespace {
// Looked up when the task runs, not when it is queued. The result can be null; callers then skip
// the reply, but settings already stored stay.
CHostRemoteCommandSet* Set(CHostRemoteSession& session) { return session.GetCommandSet(); }

// The pointer is built as shared_ptr to the base class on purpose: a catch clause does not convert
// between shared_ptr types, so a thrown shared_ptr to the derived class would miss the handler in
// CHostRemoteCommandTask::Run.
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

// IPD never fails on its value: an empty field, one without digits and any value outside 0 to 599 are 0.
std::optional<Work> CHostRemoteIPDCommand::ReadArguments(const Args& args) {
  // Only a missing argument is refused; an empty one goes on and counts as 0.
  if (args.empty()) return std::nullopt;
  const std::uint32_t read = ReadUnsigned(args[0]).value_or(0u);
  // "599" stays 599 and "600" becomes 0; "-5" wraps to 4294967291 and so becomes 0 as well.
  const std::uint32_t seconds = read < 600 ? read : 0u;
  return Work([seconds](CHostRemoteSession& s, CHostRemoteApplication&) {
    s.GetConfiguration().SetLaunchInterval(seconds);
    s.OnIPD();
  });
}

// Maps the first argument to the status reply it asks for. The match is exact and case-sensitive,
// an unknown word is refused, and further arguments are ignored.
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
      // A plain copy for the lambda, since structured bindings cannot be captured before C++20.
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

// An empty field means 0, while a field without a number is refused. Accepts 0 to 5999 and leaves
// seconds untouched on failure.
bool CHostRemoteSDSCommand::ParseWaitInterval(const std::string& field, std::uint32_t& seconds) {
  const auto wait = field.empty() ? std::optional<std::uint32_t>(0u) : ReadUnsigned(field);
  if (!wait || *wait >= 6000) return false;
  seconds = *wait;
  return true;
}

// Same rules as the wait interval, with fractions allowed: 0 is accepted, 10000 is not.
bool CHostRemoteSDSCommand::ParseDepthInterval(const std::string& field, double& depth) {
  const auto value = field.empty() ? std::optional<double>(0.0) : ReadNumber(field);
  if (!value || *value < 0.0 || *value >= 10000.0) return false;
  depth = *value;
  return true;
}

// Both fields are checked before any work is built, so a bad depth interval leaves the stored wait
// interval unchanged too.
std::optional<Work> CHostRemoteSDSCommand::ReadArguments(const Args& args) {
  if (args.size() < 2) return std::nullopt;
  std::uint32_t wait = 0;
  if (!ParseWaitInterval(args[0], wait)) return std::nullopt;
  double depth = 0.0;
  if (!ParseDepthInterval(args[1], depth)) return std::nullopt;
  const std::uint32_t w = wait;
  const double d = depth;
  return Work([w, d](CHostRemoteSession& s, CHostRemoteApplication&) {
    s.GetConfiguration().SetWaitInterval(w);
    s.GetConfiguration().SetDepthInterval(d);
    if (auto* set = Set(s)) set->SendSTADropInterval(s);
  });
}

std::optional<Work> CHostRemoteSDUCommand::ReadArguments(const Args& args) {
  if (args.empty() || (args[0] != "ENGLISH" && args[0] != "METRIC")) return std::nullopt;
  // Taken as a value now, because args no longer exists when the task runs.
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

// An empty type keeps the probe type already configured.
void CHostRemoteSPTTask::ApplyProbeType(const std::string& type, CHostRemoteSession& session) {
  if (!type.empty()) session.GetConfiguration().SetProbeType(type);
}

// An empty equation keeps the current one. The coefficients are looked at only for CUSTOM, and
// both must read as numbers before anything is stored, so a bad second coefficient does not leave
// a half-set equation. An unknown word throws, which the running task answers as invalid
// arguments.
void CHostRemoteSPTTask::ApplyFallRateEquation(const std::string& equation, const std::string& coefficient1,
                                               const std::string& coefficient2, CHostRemoteSession& session) {
  CHostRemoteConfiguration& configuration = session.GetConfiguration();
  if (equation.empty()) return;
  if (equation == "DEFAULT") return configuration.SetDefaultFallRateEquation();
  if (equation == "ORIGINAL") return configuration.SetOriginalFallRateEquation();
  if (equation == "IGOSS") return configuration.SetIGOSSFallRateEquation();
  if (equation != "CUSTOM") ThrowInvalid();
  if (coefficient1.empty() || coefficient2.empty()) ThrowInvalid();
  // -1000 is what no number reads as; a host cannot set it.
  constexpr double kNone = -1000.0;
  const double b = ReadNumber(coefficient1).value_or(kNone);
  if (b == kNone) ThrowInvalid();
  const double c = ReadNumber(coefficient2).value_or(kNone);
  if (c == kNone) ThrowInvalid();
  // The sentence carries only the second and third coefficients; the first is fixed at 0.
  configuration.SetCustomFallRateEquation(0.0, b, c);
}

// Empty keeps the current depth, DEFAULT selects the standard one, and other text must start with
// a number.
void CHostRemoteSPTTask::ApplyTerminalDepth(const std::string& depth, CHostRemoteSession& session) {
  CHostRemoteConfiguration& configuration = session.GetConfiguration();
  if (depth.empty()) return;
  if (depth == "DEFAULT") return configuration.UseStandardTerminalDepth();
  // -1 is what no number reads as; a host cannot set it.
  constexpr double kNone = -1.0;
  const double metres = ReadNumber(depth).value_or(kNone);
  if (metres == kNone) ThrowInvalid();
  configuration.SetTerminalDepth(metres);
}

// Needs five fields, though each may be empty to leave its setting alone. For example, an empty
// type, CUSTOM, 6.5, -0.002 and DEFAULT keep the probe type, store the coefficients 0, 6.5 and
// -0.002, and select the standard terminal depth. The status reply is sent only when no step has
// thrown.
void CHostRemoteSPTTask::Run(const Args& args, CHostRemoteSession& session) {
  if (args.size() < 5) ThrowInvalid();
  ApplyProbeType(args[0], session);
  ApplyFallRateEquation(args[1], args[2], args[3], session);
  ApplyTerminalDepth(args[4], session);
  if (auto* set = Set(session)) set->SendSTAProbeCfg(session);
}

// The sentence is read when the task runs, so that every answer, a refusal included, comes from the task.
std::optional<Work> CHostRemoteSPTCommand::ReadArguments(const Args& args) {
  // Captures a copy of the arguments, since the caller's vector is gone by the time the task runs.
  return Work([args](CHostRemoteSession& s, CHostRemoteApplication&) { CHostRemoteSPTTask::Run(args, s); });
}

// Accepts 0 to 599. Unlike IPD, which stores the same launch interval, an empty or out-of-range
// value is refused rather than taken as 0.
bool CHostRemoteSSUCommand::ParseStatusInterval(const std::string& field, std::uint32_t& seconds) {
  if (field.empty()) return false;
  const auto interval = ReadUnsigned(field);
  if (!interval || *interval >= 600) return false;
  seconds = *interval;
  return true;
}

std::optional<Work> CHostRemoteSSUCommand::ReadArguments(const Args& args) {
  std::uint32_t seconds = 0;
  if (args.empty() || !ParseStatusInterval(args[0], seconds)) return std::nullopt;
  return Work([seconds](CHostRemoteSession& s, CHostRemoteApplication&) {
    s.GetConfiguration().SetLaunchInterval(seconds);
    if (auto* set = Set(s)) {
      set->SendSTALoadLaunch(s);
      set->SendLLS(s);
    }
  });
}

// Both limits are inclusive. On failure value may already have been overwritten, so callers use it
// only after true.
bool CHostRemoteSTDCommand::ParseNumberField(const std::string& field, std::uint32_t minimum, std::uint32_t maximum,
                                             std::uint32_t& value) {
  if (field.empty()) return false;
  // A field without a number, or one that overflows, leaves the preset, which no range holds.
  value = ReadUnsigned(field).value_or(0xFFFFFFFFu);
  return value >= minimum && value <= maximum;
}

std::optional<Work> CHostRemoteSTDCommand::ReadArguments(const Args& args) {
  if (args.size() < 6) return std::nullopt;
  std::uint32_t v[6];
  // Limits by position: day, month, year, hour, minute, second.
  static const std::uint32_t kLow[6] = {1, 1, 2000, 0, 0, 0};
  static const std::uint32_t kHigh[6] = {31, 12, 100000, 23, 59, 59};
  for (int i = 0; i < 6; ++i)
    if (!ParseNumberField(args[i], kLow[i], kHigh[i], v[i])) return std::nullopt;
  // The sentence puts the day first while SetSystemTime takes the year first: 5, 3, 2024 becomes
  // year 2024, month 3, day 5.
  const int day = v[0], month = v[1], year = v[2], hour = v[3], minute = v[4], second = v[5];
  return Work([=](CHostRemoteSession& s, CHostRemoteApplication& application) {
    // The computer's clock is never set for a host: the application refuses, and the host hears so.
    const bool set = application.SetSystemTime(year, month, day, hour, minute, second);
    if (auto* commands = Set(s)) {
      // The error goes out before the NTD reply, which is sent whether or not the clock was set.
      if (!set) commands->SendOER(s, 101, 0);
      commands->SendNTD(s);
    }
  });
}

std::optional<Work> CHostRemoteSTSCommand::ReadArguments(const Args& args) {
  if (args.empty()) return std::nullopt;
  // An empty delay means 0; the largest accepted is 9999.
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
    // The upper limit also guarantees that the cast to a signed 32-bit value below cannot
    // overflow.
    if (!value || *value < 1 || *value > 1000000) return std::nullopt;
    range[i] = static_cast<std::int32_t>(*value);
  }
  const std::int32_t a = range[0], b = range[1];
  return Work([a, b](CHostRemoteSession& s, CHostRemoteApplication&) {
    // Errors are caught here, so they are answered with SendReply and never reach the handler in
    // Run, which would answer with the record. If building or sending the PTD response throws, no
    // transfer is requested.
    try {
      CHostRemotePTDResponse ptd(a, b);
      s.SendResponse(ptd);
      // The host counts from 1 and the session is given positions from 0: a request for 1 to 10 is
      // passed on as 0 and 9.
      s.RequestDataTransfer(a - 1, b - 1);
    } catch (const std::shared_ptr<CHostRemoteError>& error) {
      if (error) error->SendReply(s);
    }
  });
}

// Ignores its arguments and leaves the whole action, any answer included, to the session.
std::optional<Work> CHostRemoteTPDCommand::ReadArguments(const Args&) {
  return Work([](CHostRemoteSession& s, CHostRemoteApplication&) { s.OnTPD(); });
}
