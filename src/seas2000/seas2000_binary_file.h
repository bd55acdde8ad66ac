#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bufr/wmobufr_message_file.h"

class CDescriptorGroup;

// Reads a SEAS 2000 binary XBT message file (".bin", type 1 or 2), decodes it into the descriptor list of its
// type and keeps every value the message gives back in the message store, whose questions then answer them
// (1579 points, one every 0.1 s). The type field decides:
// 1 reads the type 1 list, 0 and 2 the type 2 list; a type above 2 is refused with a reason, and a refused
// read changes nothing. The file's length is not checked: bits past its end read as 0. GUI thread only.
class CSEAS2000BinaryXBTFile : public CWMOBUFRMessageFile {
 public:
  // Message type -1 and, until a read or Clear, no points: the base store's own emptiness.
  CSEAS2000BinaryXBTFile() = default;

  // Empties every value; 1579 points without values; message type -1.
  void Clear() override;
  // True when read: the group (expected empty) then holds the file's descriptors with their values.
  bool ReadFile(std::string path, CDescriptorGroup& group) override;
  // ReadFile into a group of its own, which is then dropped: only the values and the type stay.
  bool ReadMessageFile(std::string path) override { return BuildMessage(path); }
  // ReadFile's decoding of the bytes it read, public so that the tests and the fuzz target can hand it
  // bytes without a file; the program reads only through ReadFile.
  bool ReadBytes(const std::vector<std::uint8_t>& bytes, CDescriptorGroup& group);
  bool BuildMessage(const std::string& path);
  int GetMessageType() const { return messageType; }
  // The bytes the last read was given (at most the longest message's).
  std::size_t GetBytesRead() const { return bytesRead; }
  // Why the last read was refused; empty after a read that succeeded. Only the tests and the fuzz target ask:
  // the program tells a refused file by its missing probe type.
  const std::string& GetError() const { return error; }

 private:
  int messageType = -1;
  std::size_t bytesRead = 0;
  std::string error;
};
