#pragma once
#include <string>
#include <vector>

#include "dropfiles/probe_drop_file_wmobufrmsg.h"
#include "seas2000/seas2000_binary_file.h"

// ".bin": one SEAS 2000 binary XBT message (type 1 or 2; a type 0 reads as type 2) opened as a drop. Besides
// the identification items it lists the message type ("SEAS2000 Message Type"). A file that does not read
// gives no probe type, no points and no items; one that reads but is cut short of its type's message also
// gives its reason (GetReadError), since its probe type alone would let it open.
class CSEAS2000BinaryXBTProbeDropFile : public CPelagonWMOBUFRFile {
 public:
  static std::string FileExtension() { return ".bin"; }
  static std::string FileDescription() { return "SEAS2000 Binary XBT File"; }

  std::string GetKindExtension() override { return FileExtension(); }
  std::string GetKindDescription() override { return FileDescription(); }
  // Only a message cut short is refused here: the others that read open, and those that do not give no
  // probe type.
  std::string GetReadError() override;
  // The message always carries 1579 temperature slots; a drop that ended sooner leaves the slots after its
  // last temperature empty. The drop ends at its last temperature (none when the read failed or the message
  // holds none), so that its depth and duration are those of the drop, not of the message.
  std::uint32_t GetPointCount() override;
  // The message's temperatures lie 0.1 s apart whatever the probe: an XCTD drop, whose frames come 25 a
  // second, is told so.
  double GetXCTDPointInterval() override { return 0.1; }
  CWMOBUFRMessageFile* GetMessageFile() override { return &file; }
  const CWMOBUFRMessageFile* GetMessageFile() const override { return &file; }
  void AddIdentificationItems(std::vector<std::string>& labels, std::vector<std::string>& values) override;

 private:
  bool IsCutShort() const;

  CSEAS2000BinaryXBTFile file;
};
