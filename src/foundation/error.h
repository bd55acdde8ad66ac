#pragma once
#include <exception>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// The system's error tree. Errors are created with new, held by std::shared_ptr and thrown as
// std::shared_ptr<CError> or, for recoverable failures, std::shared_ptr<CNonFatalError>: a catch of one does
// not catch the other. Use ThrowError<T>(...) so that the pointer type always matches the error's kind.
class CError {
 public:
  using const_iterator = std::vector<std::string>::const_iterator;

  CError() = default;
  // A copy holds the source's complete text, even when it is a plain CError of a subclass object.
  CError(const CError& other);
  // Assignment takes over the source's complete text as the copy does: a member-wise copy would carry the
  // source's built list, which the next rebuild replaces, and a subclass's own lines would be lost.
  CError& operator=(const CError& other);
  virtual ~CError() = default;

  virtual void Notify() {}

  // Takes over the other error's complete text (cause first), in front of this error's own lines.
  void AddMessages(const CError& other);
  // Rebuilds the text: the taken-over lines, then the class's own lines. Every read rebuilds first, so an
  // error is read on one thread at a time; other threads are handed copies.
  void BuildMessages() const;

  const_iterator begin() const;
  const_iterator end() const;
  // The rebuilt list as a copy, for readers that keep the lines or test them.
  std::vector<std::string> Lines() const;

 protected:
  // Appends the class's own lines with AddMessage; a subclass calls its base's first when it extends it.
  virtual void AddOwnMessages() const {}

  void AddMessage(const char* line) const { messages_.emplace_back(line ? line : ""); }
  void AddMessage(const std::string& line) const { messages_.push_back(line); }
  // The string stream form, for both stream kinds the lines are built with (neither converts to the other).
  void AddMessage(const std::ostringstream& line) const { messages_.push_back(line.str()); }
  void AddMessage(const std::stringstream& line) const { messages_.push_back(line.str()); }
  // "windows error id: " with the errno value, then its text in the C locale.
  void AddWindowsErrorMessage(int code) const;

 private:
  mutable std::vector<std::string> messages_;
  std::vector<std::string> takenOver_;
};

class CNonFatalError : public CError {};

class CFileNoOpenError : public CError {
 public:
  explicit CFileNoOpenError(std::string fileName) : fileName_(std::move(fileName)) {}

 protected:
  void AddOwnMessages() const override;

 private:
  std::string fileName_;
};

// A failed system call: takes errno when it is constructed, so construct it before anything else can
// change errno.
class CWin32Error : public CError {
 public:
  CWin32Error();
  virtual std::string GetDescription() const { return "windows api error"; }

 protected:
  void AddOwnMessages() const override;

 private:
  int code_;
};

class CNonFatalWin32Error : public CNonFatalError {
 public:
  CNonFatalWin32Error();

 protected:
  // The code, for subclasses whose own lines put a description in front of the code's lines.
  int GetCode() const { return code_; }
  void AddOwnMessages() const override;

 private:
  int code_;
};

class CSocketError : public CError {
 public:
  CSocketError();
  explicit CSocketError(int code) : code_(code) {}

 protected:
  void AddOwnMessages() const override;

 private:
  int code_;
};

class CNonFatalSocketError : public CNonFatalError {
 public:
  explicit CNonFatalSocketError(int code) : code_(code) {}

 protected:
  void AddOwnMessages() const override;

 private:
  int code_;
};

// The socket errors put their description in front of the CSocketError lines.
class CSocketCreateError : public CSocketError {
 protected:
  void AddOwnMessages() const override;
};

class CSocketConnectError : public CSocketError {
 public:
  CSocketConnectError() = default;
  explicit CSocketConnectError(int code) : CSocketError(code) {}

 protected:
  void AddOwnMessages() const override;
};

class CSocketBindError : public CSocketError {
 protected:
  void AddOwnMessages() const override;
};

class CSocketSetNonBlockingError : public CSocketError {
 protected:
  void AddOwnMessages() const override;
};

class CSocketSendError : public CSocketError {
 protected:
  void AddOwnMessages() const override;
};

class CSocketRecvError : public CSocketError {
 public:
  explicit CSocketRecvError(int code) : CSocketError(code) {}

 protected:
  void AddOwnMessages() const override;
};

class CSerialError : public CError {
 public:
  CSerialError();
  explicit CSerialError(int code) : code_(code) {}

 protected:
  // The code, for subclasses whose own lines put a description in front of the code's lines.
  int GetCode() const { return code_; }
  void AddOwnMessages() const override;

 private:
  int code_;
};

// The error's lines joined, each followed by one blank (so the text ends with a blank).
std::string GetErrorText(const CError& error);

// The text of anything caught at a dispatch boundary: the error text of a thrown CError or CNonFatalError
// pointer, what() of a std::exception, else "unknown exception".
std::string GetExceptionText(std::exception_ptr error);

// Throws a new error of kind T as std::shared_ptr<CNonFatalError> when T is non-fatal, otherwise as
// std::shared_ptr<CError>.
template <class T, class... Args>
[[noreturn]] void ThrowError(Args&&... args) {
  static_assert(std::is_base_of_v<CError, T>);
  if constexpr (std::is_base_of_v<CNonFatalError, T>)
    throw std::shared_ptr<CNonFatalError>(new T(std::forward<Args>(args)...));
  else
    throw std::shared_ptr<CError>(new T(std::forward<Args>(args)...));
}

// Wraps a caught error: the new error of kind T takes over the cause's lines and is thrown.
template <class T, class... Args>
[[noreturn]] void RethrowWithContext(const CError& cause, Args&&... args) {
  static_assert(std::is_base_of_v<CError, T>);
  auto wrapped = std::make_shared<T>(std::forward<Args>(args)...);
  wrapped->AddMessages(cause);
  if constexpr (std::is_base_of_v<CNonFatalError, T>)
    throw std::shared_ptr<CNonFatalError>(wrapped);
  else
    throw std::shared_ptr<CError>(wrapped);
}
