#pragma once
#include <cstdint>

#include "platform/gui_queue.h"

// Message numbers a handler receives: timer ticks, and its own numbers counted from WM_USER upward.
inline constexpr std::uint32_t WM_TIMER = 275;
inline constexpr std::uint32_t WM_USER = 1024;

class CMessageHandlerToken;

// An object that reacts on the GUI thread to messages posted from any thread and to timer ticks.
// Constructed and destroyed on the GUI thread only. Once destroyed, posts to it fail and messages still
// queued for it are discarded.
class CMessageHandler : private platform::Receiver {
 public:
  CMessageHandler();
  // Not virtual: HandleMessage is the handler's only virtual operation, and no handler is deleted
  // through this base.
  ~CMessageHandler();
  CMessageHandler(const CMessageHandler&) = delete;
  CMessageHandler& operator=(const CMessageHandler&) = delete;

  // Any thread. False, and nothing is delivered, when the handler could not be created or the queue
  // has shut down.
  bool Post(std::uint32_t message, std::uint32_t wParam = 0, std::int32_t lParam = 0);

  // The handler's receiver id; 0 when it could not be created (off the GUI thread, after shut-down).
  platform::ReceiverId GetWindow() const { return window_; }
  CMessageHandlerToken GetToken() const;

  // Called on the GUI thread, one message at a time, for every message that reaches the handler.
  virtual void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam);

 private:
  void OnMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;

  platform::ReceiverId window_;
};

// Lets an object post to a handler without holding it: the token never keeps the handler alive, and a post
// through it after the handler is gone fails and delivers nothing.
class CMessageHandlerToken {
 public:
  static constexpr platform::ReceiverId kEmpty = 0xFFFFFFFFu;

  CMessageHandlerToken() = default;
  explicit CMessageHandlerToken(platform::ReceiverId window) : window_(window) {}

  bool IsSet() const { return window_ != kEmpty; }
  // Any thread. An empty token posts nothing and returns false.
  bool Post(std::uint32_t message, std::uint32_t wParam = 0, std::int32_t lParam = 0) const;

 private:
  platform::ReceiverId window_ = kEmpty;
};
