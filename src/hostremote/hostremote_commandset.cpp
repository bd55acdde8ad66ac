/*
 * Builds the command set of a protocol version and defines what that set sends back to a host.
 * Only version 31 fills its map with commands, each holding the task processor its work is queued
 * on. Reply methods build a response object and hand it to the session, while compile-time version
 * flags pick the form or leave the body empty. The transfer methods first ask the application for
 * the drop's probe family, then have a transfer made for it. The template members are defined
 * here, not in the header, so the instantiations at the end supply their code.
 */
#include "hostremote/hostremote_commandset.h"

#include "hostremote/hostremote_application.h"
#include "hostremote/hostremote_commands.h"
#include "hostremote/hostremote_error.h"
#include "hostremote/hostremote_response.h"
#include "hostremote/hostremote_session.h"

// Searches through the virtual GetCommandMap, so each set looks in its own map. The pointer stays
// owned by that map and is valid only while the set lives.
CHostRemoteCommand* CHostRemoteCommandSet::FindCommand(const std::string& word) {
  const CHostRemoteCommandMap& map = GetCommandMap();
  const auto found = map.find(word);
  return found == map.end() ? nullptr : found->second.get();
}

std::unique_ptr<CHostRemoteCommandSet> CreateHostRemoteCommandSet(std::uint32_t version,
                                                                  CHostRemoteTaskProcessor& processor) {
  // Only the 3.1 set takes the processor. Its commands keep a reference to it, so the processor
  // has to outlive the set.
  switch (version) {
    case 15:
      return std::make_unique<CHostRemoteVersion15CommandSet>();
    case 16:
      return std::make_unique<CHostRemoteVersion16CommandSet>();
    case 17:
      return std::make_unique<CHostRemoteVersion17CommandSet>();
    case 20:
      return std::make_unique<CHostRemoteVersion20CommandSet>();
    case 30:
      return std::make_unique<CHostRemoteVersion30CommandSet>();
    case 31:
      return std::make_unique<CHostRemoteVersion31CommandSet>(processor);
    default:
      return nullptr;
  }
}

std::string HostRemoteProtocolText(std::uint32_t version) {
  // 31 gives 31 / 10 = 3 and 31 % 10 = 1, so "3.1". The minor part is a single digit, so 3.10
  // could not be expressed.
  return std::to_string(version / 10) + "." + std::to_string(version % 10);
}

template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::Register(std::unique_ptr<CHostRemoteCommand> command) {
  // The word is read before the command is moved from, since command is empty afterwards. emplace
  // keeps an entry already present, so a second command with the same word would be dropped
  // silently.
  const std::string word = command->GetCommandWord();
  commands_.emplace(word, std::move(command));
}

template <std::uint32_t V>
CHostRemoteVersionCommandSet<V>::CHostRemoteVersionCommandSet(CHostRemoteTaskProcessor& processor)
  requires(V == 31)
{
  {
    Register(std::make_unique<CHostRemoteIHRCommand>(processor));
    Register(std::make_unique<CHostRemoteINICommandZR40>(processor));
    Register(std::make_unique<CHostRemoteIPDCommand>(processor));
    Register(std::make_unique<CHostRemoteQSTCommandZR40>(processor));
    Register(std::make_unique<CHostRemoteSCCCommand>(processor));
    Register(std::make_unique<CHostRemoteSDSCommand>(processor));
    Register(std::make_unique<CHostRemoteSDUCommand>(processor));
    Register(std::make_unique<CHostRemoteSHRCommand>(processor));
    Register(std::make_unique<CHostRemoteSPTCommand>(processor));
    Register(std::make_unique<CHostRemoteSSUCommand>(processor));
    Register(std::make_unique<CHostRemoteSTDCommand>(processor));
    Register(std::make_unique<CHostRemoteSTSCommand>(processor));
    Register(std::make_unique<CHostRemoteTDRCommand>(processor));
    Register(std::make_unique<CHostRemoteTPDCommand>(processor));
  }
}

namespace {
// Reply is named by the caller and the argument types are deduced. The response is a local object
// that ends with this call, so SendResponse must not keep a reference to it.
template <class Reply, class... Args>
void Send(CHostRemoteSession& session, Args&&... args) {
  Reply reply(std::forward<Args>(args)...);
  session.SendResponse(reply);
}
}  // namespace

template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendSTAAllStatus(CHostRemoteSession& session) {
  // Versions 30 and 31 use the ZR40 form, 15 to 20 the ZR30 form. The other branch is discarded at
  // compile time. SendSTADeviceStatus splits the same way.
  if constexpr (kZR40)
    Send<CHostRemoteSTAAllStatusResponseZR40>(session, session);
  else
    Send<CHostRemoteSTAAllStatusResponseZR30>(session, session);
}
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendSTATransferDelay(CHostRemoteSession& s) { Send<CHostRemoteSTATransferDelayResponse>(s, s); }
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendSTALastError(CHostRemoteSession& s) { Send<CHostRemoteSTALastErrorResponse>(s, s); }
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendSTADropInterval(CHostRemoteSession& s) { Send<CHostRemoteSTADropIntervalResponse>(s, s); }
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendSTALoadLaunch(CHostRemoteSession& s) { Send<CHostRemoteSTALoadLaunchResponse>(s, s); }
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendSTAProbeCfg(CHostRemoteSession& s) { Send<CHostRemoteSTAProbeCfgResponse>(s, s); }
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendSTAProtocol(CHostRemoteSession& s) { Send<CHostRemoteSTAProtocolResponse>(s, s); }
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendSTAUnits(CHostRemoteSession& s) { Send<CHostRemoteSTAUnitsResponse>(s, s); }
// Unlike the other STA replies, this one is built from the application rather than the session.
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendSTAVersion(CHostRemoteSession& s) { Send<CHostRemoteSTAVersionResponse>(s, s.GetApplication()); }
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendRCA(CHostRemoteSession& s) { Send<CHostRemoteRCAResponse>(s); }
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendNTD(CHostRemoteSession& s) { Send<CHostRemoteNTDResponse>(s, s.GetApplication()); }
// The four error replies from here on take the parser record of the sentence they answer. No
// version flag limits them, so every version can refuse a sentence.
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendCmdSequenceError(CHostRemoteSession& s, const CHostRemoteParserRecord& r) {
  Send<CHostRemoteCmdSequenceError>(s, r);
}
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendNotACmdError(CHostRemoteSession& s, const CHostRemoteParserRecord& r) {
  Send<CHostRemoteNotACmdErrorResponse>(s, r);
}
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendInvalidArgsError(CHostRemoteSession& s, const CHostRemoteParserRecord& r) {
  Send<CHostRemoteInvalidArgsErrorResponse>(s, r);
}
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendChecksumError(CHostRemoteSession& s, const CHostRemoteParserRecord& r) {
  Send<CHostRemoteChecksumErrorResponse>(s, r);
}
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendOER(CHostRemoteSession& s, std::int32_t code, std::int32_t value) {
  Send<CHostRemoteOERResponse>(s, code, value);
}
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendSTADeviceStatus(CHostRemoteSession& s) {
  if constexpr (kZR40)
    Send<CHostRemoteSTADeviceStatusResponseZR40>(s, s);
  else
    Send<CHostRemoteSTADeviceStatusResponseZR30>(s, s);
}
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendSTAProbeCfgAtStart(CHostRemoteSession& s) { SendSTAProbeCfg(s); }
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendLLS(CHostRemoteSession& s) {
  // Below 3.1 the body is empty and the call sends nothing, so callers need no version check of
  // their own. The LLS and PDS replies for a drop id work the same way.
  if constexpr (kDropReplies) Send<CHostRemoteLLSResponse>(s, s);
}
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendProbeDropLLS(CHostRemoteSession& s, std::int32_t dropId) {
  if constexpr (kDropReplies) Send<CHostRemoteLLSResponse>(s, s, dropId);
}
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendPDS(CHostRemoteSession& s, std::int32_t dropId) {
  if constexpr (kDropReplies) Send<CHostRemotePDSResponse>(s, s, dropId);
}
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendPeriodicRCA(CHostRemoteSession& s) { Send<CHostRemoteRCAResponse>(s); }
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendProbeDropOER(CHostRemoteSession& s, std::int32_t dropId) {
  // No version flag here: unlike LLS and PDS, this reply about a drop goes out in the older
  // versions too.
  Send<CHostRemoteProbeDropOERResponse>(s, s, dropId);
}
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendRTD(CHostRemoteSession& s, double depth, double value) {
  // The replies from here to DRA depend on kDropData, which starts one version earlier than
  // kDropReplies: 3.0 sends RTD, DXI and DRA, but gets no transfer object from the Create methods
  // below.
  if constexpr (kDropData) Send<CHostRemoteRTDResponse>(s, depth, value);
}
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendXCTDRTD(CHostRemoteSession& s, double depth, double temperature,
                                              double conductivity) {
  if constexpr (kDropData) Send<CHostRemoteRTDResponse>(s, depth, temperature, conductivity);
}
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendDXI(CHostRemoteSession& s, std::int32_t dropId) {
  if constexpr (kDropData) Send<CHostRemoteDXIResponse>(s, s, dropId);
}
template <std::uint32_t V>
void CHostRemoteVersionCommandSet<V>::SendDRA(CHostRemoteSession& s, std::int32_t dropId) {
  if constexpr (kDropData) Send<CHostRemoteDRAResponse>(s, s, dropId);
}

template <std::uint32_t V>
bool CHostRemoteVersionCommandSet<V>::TransferFamily(CHostRemoteSession& session, std::int32_t dropId, int& family) {
  // Versions before 3.1 contain only this branch, so the application is not asked and the Create
  // methods return null.
  if constexpr (!kDropReplies) {
    return false;
  } else {
    CHostRemoteApplication& application = session.GetApplication();
    bool is = false;
    // Both the returned value and is have to be true before a family is accepted. The first match
    // wins, and family is left untouched when none matches. It travels as an int because the
    // header of the command sets does not declare HostRemoteFamily.
    if (application.IsXBTProbeDrop(dropId, is) && is)
      family = static_cast<int>(HostRemoteFamily::XBT);
    else if (application.IsXSVProbeDrop(dropId, is) && is)
      family = static_cast<int>(HostRemoteFamily::XSV);
    else if (application.IsXCTDProbeDrop(dropId, is) && is)
      family = static_cast<int>(HostRemoteFamily::XCTD);
    else
      return false;
    return true;
  }
}

template <std::uint32_t V>
std::unique_ptr<CHostRemoteDataTransfer> CHostRemoteVersionCommandSet<V>::CreateRTDProcessing(CHostRemoteSession& s,
                                                                                          std::int32_t dropId) {
  int family = 0;
  // Null means that the version has no transfers or that the drop belongs to none of the three
  // families. family is meaningful only after TransferFamily returned true.
  if (!TransferFamily(s, dropId, family)) return nullptr;
  return CreateHostRemoteRTDProcessing(s, dropId, static_cast<HostRemoteFamily>(family));
}
template <std::uint32_t V>
std::unique_ptr<CHostRemoteDataTransfer> CHostRemoteVersionCommandSet<V>::CreateTDRProcessing(CHostRemoteSession& s,
                                                                                          std::int32_t dropId) {
  int family = 0;
  if (!TransferFamily(s, dropId, family)) return nullptr;
  return CreateHostRemoteTDRProcessing(s, dropId, static_cast<HostRemoteFamily>(family));
}
template <std::uint32_t V>
std::unique_ptr<CHostRemoteDataTransfer> CHostRemoteVersionCommandSet<V>::CreateTDRProcessingRange(
    CHostRemoteSession& s, std::int32_t dropId, std::int32_t first, std::int32_t last) {
  int family = 0;
  if (!TransferFamily(s, dropId, family)) return nullptr;
  return CreateHostRemoteTDRProcessing(s, dropId, static_cast<HostRemoteFamily>(family), first, last);
}

// The header declares the same six instances extern, so other sources link to the code generated
// here. A further version needs a line here, an extern line in the header, a case in
// CreateHostRemoteCommandSet and an entry in the list of SetProtocolVersion.
template class CHostRemoteVersionCommandSet<15>;
template class CHostRemoteVersionCommandSet<16>;
template class CHostRemoteVersionCommandSet<17>;
template class CHostRemoteVersionCommandSet<20>;
template class CHostRemoteVersionCommandSet<30>;
template class CHostRemoteVersionCommandSet<31>;
