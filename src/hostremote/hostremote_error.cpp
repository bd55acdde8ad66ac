/*
 * Answers a caught protocol error through the session's command set; while the session has none,
 * no reply goes out and nothing is raised.
 */
#include "hostremote/hostremote_error.h"

#include "hostremote/hostremote_commandset.h"
#include "hostremote/hostremote_session.h"

void CHostRemoteOutOfSequenceError::SendReply(CHostRemoteSession& session) {
  // Without a command's record to pass on, the reply is built from a default-constructed one.
  SendReplyFor(session, CHostRemoteParserRecord());
}

void CHostRemoteOutOfSequenceError::SendReplyFor(CHostRemoteSession& session, const CHostRemoteParserRecord& record) {
  if (CHostRemoteCommandSet* set = session.GetCommandSet()) set->SendCmdSequenceError(session, record);
}

void CHostRemoteInvalidArgsError::SendReply(CHostRemoteSession& session) {
  SendReplyFor(session, CHostRemoteParserRecord());
}

void CHostRemoteInvalidArgsError::SendReplyFor(CHostRemoteSession& session, const CHostRemoteParserRecord& record) {
  if (CHostRemoteCommandSet* set = session.GetCommandSet()) set->SendInvalidArgsError(session, record);
}

void CHostRemoteOperationalError::SendReply(CHostRemoteSession& session) {
  // Logged ahead of the command set check, so the failure leaves a trace even when no OER can be
  // sent.
  session.LogHostRemoteError(*this);
  if (CHostRemoteCommandSet* set = session.GetCommandSet()) set->SendOER(session, code_, value_);
}

// A busy device at drop start, raised as (120, 0), gives "op error -> error code:120 error id:0".
void CHostRemoteOperationalError::AddOwnMessages() const {
  AddMessage("op error -> error code:" + std::to_string(code_) + " error id:" + std::to_string(value_));
}
