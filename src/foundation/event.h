#pragma once

#include "platform/event.h"

// An event that other objects can wait on (through its handle) together with events and descriptors of their
// own.
class CEvent {
 public:
  virtual ~CEvent() = default;
  virtual platform::EventHandle GetHandle() const = 0;
  virtual void Set() = 0;
  virtual void Reset() = 0;
  virtual bool IsSet() const = 0;
};

// Set is kept until one wait consumes it: a pulse would be lost whenever the waiter is busy at that moment,
// and a task queued on a unit's task controller then (it waits without limit) would never run. Reset does nothing and IsSet
// is always false: nobody may rely on looking at an auto-reset event without consuming it.
class CEventAutoReset : public CEvent {
 public:
  CEventAutoReset() : event_(platform::EventMode::AutoReset) {}
  platform::EventHandle GetHandle() const override { return event_.Handle(); }
  void Set() override { event_.Set(); }
  void Reset() override {}
  bool IsSet() const override { return false; }

 private:
  platform::Event event_;
};

class CEventManualReset : public CEvent {
 public:
  CEventManualReset() : event_(platform::EventMode::ManualReset) {}
  platform::EventHandle GetHandle() const override { return event_.Handle(); }
  void Set() override { event_.Set(); }
  void Reset() override { event_.Reset(); }
  bool IsSet() const override { return event_.IsSet(); }

 private:
  platform::Event event_;
};

// A one-shot signal to an event that somebody else owns. It never keeps the event alive: signalling an event
// that is gone fails. Copies are tokens of their own and signal independently.
class CEventToken {
 public:
  CEventToken() = default;
  explicit CEventToken(platform::EventHandle handle) : handle_(std::move(handle)), held_(true) {}

  void Assign(const CEventToken& other) { *this = other; }

  // Sets the event once and becomes empty. An empty token does nothing and answers true; a token whose event is
  // gone answers false.
  bool Signal();

  // Whether the token holds no event: a unit that refuses a drop's start hands back an empty one, and the
  // drop must tell that refusal from a start.
  bool IsEmpty() const { return !held_; }

 private:
  platform::EventHandle handle_;
  bool held_ = false;
};
