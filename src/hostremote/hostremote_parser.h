#pragma once
#include <cstddef>
#include <string>

#include "devices/device.h"

class CHostRemoteCommandSet;
class CHostRemoteSession;

// Frames the bytes the host remote device receives into sentences and dispatches each: an accepted sentence
// queues a message-received task and its command's task; a rejected one that ends in LF queues an error
// task. Runs on the device's worker thread; the task processor is its only hand-over to the GUI thread.
// A sentence begins at "$" (which also restarts one) and ends at the first LF; bytes that are not printable
// ASCII are dropped, CR is kept; a sentence whose characters reach kCapacity, or that CRs take past it, is
// dropped without a reply (so a whole sentence holds at most kCapacity characters and its LF).
class CHostRemoteParser : public CParser {
 public:
  static constexpr std::size_t kCapacity = 512;

  // The checksum switch is read once, here. commandSet may be null (a version without a set).
  CHostRemoteParser(CHostRemoteSession& session, CHostRemoteCommandSet* commandSet);

  unsigned Parse(const char* data, unsigned count) override;
  void ProcessCharacters(char byte);
  void ProcessSentence();
  void QueueNotACommand();
  void QueueChecksumError();

 private:
  std::string buffer_;
  bool checksumEnabled_;
  CHostRemoteSession& session_;
  CHostRemoteCommandSet* commandSet_;
};
