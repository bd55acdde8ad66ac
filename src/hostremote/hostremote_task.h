#pragma once
#include <memory>

#include "hostremote/hostremote_parser_record.h"

class CHostRemoteApplication;
class CHostRemoteSession;

// A unit of work made on the communication device's worker thread and run later on the GUI thread.
class CHostRemoteTask {
 public:
  virtual ~CHostRemoteTask() = default;
  virtual void Run(CHostRemoteSession& session, CHostRemoteApplication& application) = 0;
};

// Takes tasks from any thread.
class CHostRemoteTaskProcessor {
 public:
  virtual ~CHostRemoteTaskProcessor() = default;
  virtual void QueueTask(std::shared_ptr<CHostRemoteTask> task) = 0;
};

// Logs a sentence accepted from the host.
class CHostRemoteMessageReceivedTask : public CHostRemoteTask {
 public:
  explicit CHostRemoteMessageReceivedTask(std::string sentence) : sentence_(std::move(sentence)) {}
  void Run(CHostRemoteSession& session, CHostRemoteApplication& application) override;

 private:
  std::string sentence_;
};

// The error tasks of a rejected sentence: each logs the sentence and answers it with its CER reply.
class CHostRemoteSentenceErrorTask : public CHostRemoteTask {
 public:
  explicit CHostRemoteSentenceErrorTask(CHostRemoteParserRecord record) : record_(std::move(record)) {}
  void Run(CHostRemoteSession& session, CHostRemoteApplication& application) override;
  const CHostRemoteParserRecord& GetRecord() const { return record_; }

 protected:
  virtual void SendReply(CHostRemoteSession& session) = 0;
  CHostRemoteParserRecord record_;
};

class CHostRemoteNotACmdErrorTask : public CHostRemoteSentenceErrorTask {
 public:
  using CHostRemoteSentenceErrorTask::CHostRemoteSentenceErrorTask;

 protected:
  void SendReply(CHostRemoteSession& session) override;
};

class CHostRemoteChecksumErrorTask : public CHostRemoteSentenceErrorTask {
 public:
  using CHostRemoteSentenceErrorTask::CHostRemoteSentenceErrorTask;

 protected:
  void SendReply(CHostRemoteSession& session) override;
};

class CHostRemoteInvalidArgsErrorTask : public CHostRemoteSentenceErrorTask {
 public:
  using CHostRemoteSentenceErrorTask::CHostRemoteSentenceErrorTask;

 protected:
  void SendReply(CHostRemoteSession& session) override;
};
