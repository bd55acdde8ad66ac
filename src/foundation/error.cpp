/*
 * Builds the text of the error tree on demand and turns caught exceptions into one string. Reading
 * an error goes through BuildMessages, which starts from the lines taken over from other errors
 * and lets the virtual AddOwnMessages append the class's own. Copying, assigning and wrapping
 * store the other error's finished lines as taken-over ones, so they survive without its class.
 */
#include "foundation/error.h"

#include <cerrno>

#include "platform/system.h"

CError::CError(const CError& other) { AddMessages(other); }

CError& CError::operator=(const CError& other) {
  if (this != &other) {
    std::vector<std::string> lines = other.Lines();
    messages_.clear();
    takenOver_ = std::move(lines);
  }
  return *this;
}

void CError::AddMessages(const CError& other) {
  // The virtual call inside runs on the source, so its subclass lines are included even through a
  // CError reference.
  other.BuildMessages();
  takenOver_.insert(takenOver_.end(), other.messages_.begin(), other.messages_.end());
}

void CError::BuildMessages() const {
  // Starting again from the taken-over lines drops the own lines of the last build, so repeated
  // reads do not pile them up.
  messages_ = takenOver_;
  AddOwnMessages();
}

CError::const_iterator CError::begin() const {
  BuildMessages();
  return messages_.begin();
}

// end rebuilds as well: a pair taken end first (argument order is unspecified) would otherwise pair the end
// of a list never built with the begin of the new one.
CError::const_iterator CError::end() const {
  BuildMessages();
  return messages_.end();
}

std::vector<std::string> CError::Lines() const {
  BuildMessages();
  return messages_;
}

void CError::AddWindowsErrorMessage(int code) const {
  AddMessage("windows error id: " + std::to_string(code));
  std::string text = platform::ErrnoText(code);
  // The C library names codes it does not know "Unknown error N": that is no text for the code.
  if (text.empty() || text.rfind("Unknown error", 0) == 0)
    AddMessage("error message not available");
  else
    AddMessage(text);
}

void CFileNoOpenError::AddOwnMessages() const { AddMessage("unable to open file: " + fileName_); }

CWin32Error::CWin32Error() : code_(errno) {}

void CWin32Error::AddOwnMessages() const {
  // GetDescription is virtual: a subclass can change this first line without overriding
  // AddOwnMessages.
  AddMessage(GetDescription());
  AddWindowsErrorMessage(code_);
}

CNonFatalWin32Error::CNonFatalWin32Error() : code_(errno) {}

void CNonFatalWin32Error::AddOwnMessages() const { AddWindowsErrorMessage(code_); }

CSocketError::CSocketError() : code_(errno) {}

void CSocketError::AddOwnMessages() const { AddWindowsErrorMessage(code_); }

void CNonFatalSocketError::AddOwnMessages() const { AddWindowsErrorMessage(code_); }

void CSocketCreateError::AddOwnMessages() const {
  AddMessage("error creating socket");
  // The qualified name bypasses virtual dispatch; a plain call would come back to this override
  // and recurse without end.
  CSocketError::AddOwnMessages();
}

void CSocketConnectError::AddOwnMessages() const {
  AddMessage("error connecting socket to ip address");
  CSocketError::AddOwnMessages();
}

void CSocketBindError::AddOwnMessages() const {
  AddMessage("error binding socket to ip address");
  CSocketError::AddOwnMessages();
}

void CSocketSetNonBlockingError::AddOwnMessages() const {
  AddMessage("error setting socket to non-blocking");
  CSocketError::AddOwnMessages();
}

void CSocketSendError::AddOwnMessages() const {
  AddMessage("error sending data (send or sendto) using socket");
  CSocketError::AddOwnMessages();
}

void CSocketRecvError::AddOwnMessages() const {
  AddMessage("error receiving data (recv or recvfrom) using socket");
  CSocketError::AddOwnMessages();
}

CSerialError::CSerialError() : code_(errno) {}

void CSerialError::AddOwnMessages() const { AddWindowsErrorMessage(code_); }

std::string GetErrorText(const CError& error) {
  std::string text;
  for (const std::string& line : error.Lines()) {
    text += line;
    text += ' ';
  }
  return text;
}

// Rethrowing is how the type behind the pointer is found. Handlers match the thrown shared_ptr
// type exactly, so one thrown as a pointer to a subclass ends as "unknown exception", as does a
// null exception_ptr; a null error pointer of a handled type gives empty text.
std::string GetExceptionText(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::shared_ptr<CNonFatalError>& e) {
    return e ? GetErrorText(*e) : std::string();
  } catch (const std::shared_ptr<CError>& e) {
    return e ? GetErrorText(*e) : std::string();
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unknown exception";
}
