/*
 * Runs the tasks that log a sentence from the host and, for a rejected one, have the session's
 * command set send the matching error reply.
 */
#include "hostremote/hostremote_task.h"

#include "hostremote/hostremote_commandset.h"
#include "hostremote/hostremote_session.h"

void CHostRemoteMessageReceivedTask::Run(CHostRemoteSession& session, CHostRemoteApplication&) { session.Log(sentence_); }

void CHostRemoteSentenceErrorTask::Run(CHostRemoteSession& session, CHostRemoteApplication&) {
  session.Log(record_.GetSentence());
  SendReply(session);
}

// Without a command set no reply goes out; Run has logged the sentence by then.
void CHostRemoteNotACmdErrorTask::SendReply(CHostRemoteSession& session) {
  if (CHostRemoteCommandSet* set = session.GetCommandSet()) set->SendNotACmdError(session, record_);
}

void CHostRemoteChecksumErrorTask::SendReply(CHostRemoteSession& session) {
  if (CHostRemoteCommandSet* set = session.GetCommandSet()) set->SendChecksumError(session, record_);
}

void CHostRemoteInvalidArgsErrorTask::SendReply(CHostRemoteSession& session) {
  if (CHostRemoteCommandSet* set = session.GetCommandSet()) set->SendInvalidArgsError(session, record_);
}
