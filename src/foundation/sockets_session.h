#pragma once

// Brackets the program's use of sockets; the application builds it before anything can open a socket.
// A peer that closes its end must give a send error, not end the program: SIGPIPE is ignored.
class CWindowsSocketsSession {
 public:
  CWindowsSocketsSession();
  ~CWindowsSocketsSession() = default;
  CWindowsSocketsSession(const CWindowsSocketsSession&) = delete;
  CWindowsSocketsSession& operator=(const CWindowsSocketsSession&) = delete;
  bool IsStarted() const { return started_; }

 private:
  bool started_;
};
