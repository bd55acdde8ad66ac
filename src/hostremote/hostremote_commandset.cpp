#include "hostremote/hostremote_commandset.h"

#include "hostremote/hostremote_application.h"
#include "hostremote/hostremote_commands.h"
#include "hostremote/hostremote_error.h"
#include "hostremote/hostremote_response.h"
#include "hostremote/hostremote_session.h"

CHostRemoteCommand* CHostRemoteCommandSet::FindCommand(const std::string& word) {
  const CHostRemoteCommandMap& map = GetCommandMap();
  const auto found = map.find(word);
  return found == map.end() ? nullptr : found->second.get();
}

std::unique_ptr<CHostRemoteCommandSet> CreateHostRemoteCommandSet(std::uint32_t version,
                                                                  CHostRemoteTaskProcessor& processor) {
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
  return std::to_string(version / 10) + "." + std::to_string(version % 10);
}

void CHostRemoteCommandSetCommon::Register(std::unique_ptr<CHostRemoteCommand> command) {
  const std::string word = command->GetCommandWord();
  commands_.emplace(word, std::move(command));
}

CHostRemoteVersion31CommandSet::CHostRemoteVersion31CommandSet(CHostRemoteTaskProcessor& processor)
    : CHostRemoteCommandSetCommon(true, true, true) {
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

namespace {
template <class Reply, class... Args>
void Send(CHostRemoteSession& session, Args&&... args) {
  Reply reply(std::forward<Args>(args)...);
  session.SendResponse(reply);
}
using Item = CHostRemoteSTAItemResponse::Item;
}  // namespace

void CHostRemoteCommandSetCommon::SendSTAAllStatus(CHostRemoteSession& session) {
  if (zr40Talkers_)
    Send<CHostRemoteSTAAllStatusResponseZR40>(session, session);
  else
    Send<CHostRemoteSTAAllStatusResponseZR30>(session, session);
}
void CHostRemoteCommandSetCommon::SendSTATransferDelay(CHostRemoteSession& s) { Send<CHostRemoteSTAItemResponse>(s, s, Item::Transfer); }
void CHostRemoteCommandSetCommon::SendSTALastError(CHostRemoteSession& s) { Send<CHostRemoteSTAItemResponse>(s, s, Item::LastError); }
void CHostRemoteCommandSetCommon::SendSTADropInterval(CHostRemoteSession& s) { Send<CHostRemoteSTAItemResponse>(s, s, Item::Drop); }
void CHostRemoteCommandSetCommon::SendSTALoadLaunch(CHostRemoteSession& s) { Send<CHostRemoteSTAItemResponse>(s, s, Item::LoadLaunch); }
void CHostRemoteCommandSetCommon::SendSTAProbeCfg(CHostRemoteSession& s) { Send<CHostRemoteSTAItemResponse>(s, s, Item::Probe); }
void CHostRemoteCommandSetCommon::SendSTAProtocol(CHostRemoteSession& s) { Send<CHostRemoteSTAItemResponse>(s, s, Item::Protocol); }
void CHostRemoteCommandSetCommon::SendSTAUnits(CHostRemoteSession& s) { Send<CHostRemoteSTAItemResponse>(s, s, Item::Units); }
void CHostRemoteCommandSetCommon::SendSTAVersion(CHostRemoteSession& s) { Send<CHostRemoteSTAItemResponse>(s, s, Item::Version); }
void CHostRemoteCommandSetCommon::SendRCA(CHostRemoteSession& s) { Send<CHostRemoteRCAResponse>(s); }
void CHostRemoteCommandSetCommon::SendNTD(CHostRemoteSession& s) { Send<CHostRemoteNTDResponse>(s, s.GetApplication()); }
void CHostRemoteCommandSetCommon::SendCmdSequenceError(CHostRemoteSession& s, const CHostRemoteParserRecord& r) {
  Send<CHostRemoteCmdSequenceError>(s, r);
}
void CHostRemoteCommandSetCommon::SendNotACmdError(CHostRemoteSession& s, const CHostRemoteParserRecord& r) {
  Send<CHostRemoteNotACmdErrorResponse>(s, r);
}
void CHostRemoteCommandSetCommon::SendInvalidArgsError(CHostRemoteSession& s, const CHostRemoteParserRecord& r) {
  Send<CHostRemoteInvalidArgsErrorResponse>(s, r);
}
void CHostRemoteCommandSetCommon::SendChecksumError(CHostRemoteSession& s, const CHostRemoteParserRecord& r) {
  Send<CHostRemoteChecksumErrorResponse>(s, r);
}
void CHostRemoteCommandSetCommon::SendOER(CHostRemoteSession& s, std::int32_t code, std::int32_t value) {
  s.RecordLastError(code, value);
  Send<CHostRemoteOERResponse>(s, code, value);
}
void CHostRemoteCommandSetCommon::SendSTADeviceStatus(CHostRemoteSession& s) {
  if (zr40Talkers_)
    Send<CHostRemoteSTADeviceStatusResponseZR40>(s, s);
  else
    Send<CHostRemoteSTADeviceStatusResponseZR30>(s, s);
}
void CHostRemoteCommandSetCommon::SendSTAProbeCfgAtStart(CHostRemoteSession& s) { SendSTAProbeCfg(s); }
void CHostRemoteCommandSetCommon::SendLLS(CHostRemoteSession& s) {
  if (dropReplies_) Send<CHostRemoteLLSResponse>(s, s);
}
void CHostRemoteCommandSetCommon::SendProbeDropLLS(CHostRemoteSession& s, std::int32_t dropId) {
  if (dropReplies_) Send<CHostRemoteLLSResponse>(s, s, dropId);
}
void CHostRemoteCommandSetCommon::SendPDS(CHostRemoteSession& s, std::int32_t dropId) {
  if (dropReplies_) Send<CHostRemotePDSResponse>(s, s, dropId);
}
void CHostRemoteCommandSetCommon::SendPeriodicRCA(CHostRemoteSession& s) { Send<CHostRemoteRCAResponse>(s); }
void CHostRemoteCommandSetCommon::SendProbeDropOER(CHostRemoteSession& s, std::int32_t dropId) {
  CHostRemoteProbeDropOERResponse reply(s, dropId);
  s.RecordLastError(reply.GetCode(), reply.GetValue());
  s.SendResponse(reply);
}
void CHostRemoteCommandSetCommon::SendRTD(CHostRemoteSession& s, double depth, double value) {
  if (dropData_) Send<CHostRemoteRTDResponse>(s, depth, value);
}
void CHostRemoteCommandSetCommon::SendXCTDRTD(CHostRemoteSession& s, double depth, double temperature,
                                              double conductivity) {
  if (dropData_) Send<CHostRemoteRTDResponse>(s, depth, temperature, conductivity);
}
void CHostRemoteCommandSetCommon::SendDXI(CHostRemoteSession& s, std::int32_t dropId) {
  if (dropData_) Send<CHostRemoteDXIResponse>(s, s, dropId);
}
void CHostRemoteCommandSetCommon::SendDRA(CHostRemoteSession& s, std::int32_t dropId) {
  if (dropData_) Send<CHostRemoteDRAResponse>(s, s, dropId);
}

bool CHostRemoteCommandSetCommon::TransferFamily(CHostRemoteSession& session, std::int32_t dropId, int& family) {
  if (!dropReplies_) return false;
  CHostRemoteApplication& application = session.GetApplication();
  bool is = false;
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

std::unique_ptr<CHostRemoteDataTransfer> CHostRemoteCommandSetCommon::CreateRTDProcessing(CHostRemoteSession& s,
                                                                                          std::int32_t dropId) {
  int family = 0;
  if (!TransferFamily(s, dropId, family)) return nullptr;
  return CreateHostRemoteRTDProcessing(s, dropId, static_cast<HostRemoteFamily>(family));
}
std::unique_ptr<CHostRemoteStoredTransfer> CHostRemoteCommandSetCommon::CreateTDRProcessing(CHostRemoteSession& s,
                                                                                            std::int32_t dropId) {
  return CreateTDRProcessingRange(s, dropId, -1, -1);
}
std::unique_ptr<CHostRemoteStoredTransfer> CHostRemoteCommandSetCommon::CreateTDRProcessingRange(
    CHostRemoteSession& s, std::int32_t dropId, std::int32_t first, std::int32_t last) {
  int family = 0;
  if (!TransferFamily(s, dropId, family)) return nullptr;
  return CreateHostRemoteTDRProcessing(s, dropId, static_cast<HostRemoteFamily>(family), first, last);
}
