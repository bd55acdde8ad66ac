/*
 * Turns a byte stream into sentences and decides whether each becomes a command or an error. Parse
 * feeds single characters to ProcessCharacters, which gathers them in buffer_ and calls
 * ProcessSentence at LF. An empty buffer_ means that no sentence has begun, so bytes before the
 * first "$" are ignored. The buffer lasts between calls, so a sentence may arrive in several
 * pieces.
 */
#include "hostremote/hostremote_parser.h"

#include <memory>

#include "hostremote/hostremote_commandset.h"
#include "hostremote/hostremote_configuration.h"
#include "hostremote/hostremote_session.h"
#include "hostremote/hostremote_task.h"

CHostRemoteParser::CHostRemoteParser(CHostRemoteSession& session, CHostRemoteCommandSet* commandSet)
    : checksumEnabled_(session.GetConfiguration().IsChecksumEnabled()), session_(session), commandSet_(commandSet) {
  buffer_.reserve(kCapacity);
}

unsigned CHostRemoteParser::Parse(const char* data, unsigned count) {
  for (unsigned i = 0; i < count; ++i) ProcessCharacters(data[i]);
  return count;
}

void CHostRemoteParser::ProcessCharacters(char byte) {
  const unsigned char c = static_cast<unsigned char>(byte);
  if (c == '\r') {
    if (buffer_.empty()) return;
    buffer_ += '\r';
    // A run of CR must not grow the buffer without end; one CR after a sentence that filled the buffer
    // but for one character still fits, so that its LF can end it.
    if (buffer_.size() > kCapacity) buffer_.clear();
  } else if (c == '\n') {
    if (buffer_.empty()) return;
    buffer_ += '\n';
    ProcessSentence();
    buffer_.clear();
  } else if (c < 0x20 || c > 0x7E) {
    return;
  } else if (c == '$') {
    buffer_.clear();
    buffer_ += '$';
  } else if (!buffer_.empty()) {
    // The 511th character is still kept and the 512th empties the buffer, after which everything
    // up to the next "$" is ignored.
    buffer_ += static_cast<char>(c);
    // A fixed limit, whatever capacity the string has grown to.
    if (buffer_.size() >= kCapacity) buffer_.clear();
  }
}

void CHostRemoteParser::ProcessSentence() {
  if (!CHostRemoteParserRecord::IsWellFormed(buffer_)) return QueueNotACommand();
  if (checksumEnabled_ && !CHostRemoteParserRecord::IsChecksumValid(buffer_)) return QueueChecksumError();
  if (!commandSet_ || !CHostRemoteParserRecord::HasTalker(buffer_, commandSet_->GetHostTalker()))
    return QueueNotACommand();
  CHostRemoteCommand* command = commandSet_->FindCommand(CHostRemoteParserRecord::GetCommandWord(buffer_));
  if (!command) return QueueNotACommand();
  session_.GetTaskProcessor().QueueTask(std::make_shared<CHostRemoteMessageReceivedTask>(buffer_));
  // The record validates the text itself, so with the checksum switch off a command can receive
  // one whose result is kChecksumError.
  command->Execute(CHostRemoteParserRecord(buffer_));
}

void CHostRemoteParser::QueueNotACommand() {
  // The result is given here, not computed: a correct sentence with an unknown command word would
  // otherwise validate as kValid.
  session_.GetTaskProcessor().QueueTask(std::make_shared<CHostRemoteNotACmdErrorTask>(
      CHostRemoteParserRecord(buffer_, CHostRemoteParserRecord::kNotACommand)));
}

void CHostRemoteParser::QueueChecksumError() {
  session_.GetTaskProcessor().QueueTask(std::make_shared<CHostRemoteChecksumErrorTask>(
      CHostRemoteParserRecord(buffer_, CHostRemoteParserRecord::kChecksumError)));
}
