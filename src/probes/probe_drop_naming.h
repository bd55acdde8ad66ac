#pragma once
#include <array>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

class CDataSet;
class CProbeDrop;

// The one set of settings from which new probe drops get their names and sequence numbers: the naming mode,
// a custom prefix, the running sequence number and the moment it advances, and the drop-site suffix that the
// operator types into the main window before each drop. Owned by the probe drop configuration manager, which
// stores it as one nested record of its file. Texts are Windows-1252 bytes. GUI thread only; no lock.
class CProbeDropNaming {
 public:
  // The numbers are what the settings file stores.
  enum Mode : std::int32_t {
    ModeSerialNumber = 0,
    ModeSerialNumberSequence = 1,
    ModeSerialNumberDateTime = 2,
    ModeProbeTypeSerialNumber = 3,
    ModeProbeTypeSequence = 4,
    ModeProbeTypeDateTime = 5,
    ModeCustomPrefixSerialNumber = 6,
    ModeCustomPrefixSequence = 7,
    ModeCustomPrefixDateTime = 8,
    ModePelagon3SerialNumber = 9,
    ModePelagon3Sequence = 10,
    ModeZR12aSerialNumber = 11,
    ModeZR12aSequence = 12,
  };
  static constexpr int kModeCount = 13;

  // One naming mode as the screens list it: its text, its selector and its test.
  struct ModeEntry {
    Mode mode;
    const char* text;
    void (CProbeDropNaming::*select)();
    bool (CProbeDropNaming::*test)() const;
  };
  // The modes in mode order.
  static const std::array<ModeEntry, kModeCount>& GetModes();

  CProbeDropNaming() = default;

  void SetModeSerialNumber() { mode_ = ModeSerialNumber; }
  void SetModeSerialNumberSequence() { mode_ = ModeSerialNumberSequence; }
  void SetModeSerialNumberDateTime() { mode_ = ModeSerialNumberDateTime; }
  void SetModeProbeTypeSerialNumber() { mode_ = ModeProbeTypeSerialNumber; }
  void SetModeProbeTypeSequence() { mode_ = ModeProbeTypeSequence; }
  void SetModeProbeTypeDateTime() { mode_ = ModeProbeTypeDateTime; }
  void SetModeCustomPrefixSerialNumber() { mode_ = ModeCustomPrefixSerialNumber; }
  void SetModeCustomPrefixSequence() { mode_ = ModeCustomPrefixSequence; }
  void SetModeCustomPrefixDateTime() { mode_ = ModeCustomPrefixDateTime; }
  void SetModePelagon3SerialNumber() { mode_ = ModePelagon3SerialNumber; }
  void SetModePelagon3Sequence() { mode_ = ModePelagon3Sequence; }
  void SetModeZR12aSerialNumber() { mode_ = ModeZR12aSerialNumber; }
  void SetModeZR12aSequence() { mode_ = ModeZR12aSequence; }

  // A stored mode outside 0 to 12 passes none of these.
  bool IsModeSerialNumber() const { return mode_ == ModeSerialNumber; }
  bool IsModeSerialNumberSequence() const { return mode_ == ModeSerialNumberSequence; }
  bool IsModeSerialNumberDateTime() const { return mode_ == ModeSerialNumberDateTime; }
  bool IsModeProbeTypeSerialNumber() const { return mode_ == ModeProbeTypeSerialNumber; }
  bool IsModeProbeTypeSequence() const { return mode_ == ModeProbeTypeSequence; }
  bool IsModeProbeTypeDateTime() const { return mode_ == ModeProbeTypeDateTime; }
  bool IsModeCustomPrefixSerialNumber() const { return mode_ == ModeCustomPrefixSerialNumber; }
  bool IsModeCustomPrefixSequence() const { return mode_ == ModeCustomPrefixSequence; }
  bool IsModeCustomPrefixDateTime() const { return mode_ == ModeCustomPrefixDateTime; }
  bool IsModePelagon3SerialNumber() const { return mode_ == ModePelagon3SerialNumber; }
  bool IsModePelagon3Sequence() const { return mode_ == ModePelagon3Sequence; }
  bool IsModeZR12aSerialNumber() const { return mode_ == ModeZR12aSerialNumber; }
  bool IsModeZR12aSequence() const { return mode_ == ModeZR12aSequence; }

  // The sequence number advances when a drop is initiated (0) or when its launch is detected (1); a stored
  // increment mode of any other value advances it at no point.
  void SetIncrementAtInitiation() { incrementMode_ = 0; }
  void SetIncrementAtLaunch() { incrementMode_ = 1; }
  bool IsIncrementAtInitiation() const { return incrementMode_ == 0; }
  bool IsIncrementAtLaunch() const { return incrementMode_ == 1; }

  // The number that the next drop takes.
  void SetSequenceNumber(std::uint32_t number);
  std::uint32_t GetSequenceNumber() const { return sequenceNumber_; }
  // Adds one; no limit of its own (past 99999 the formatted number simply grows).
  void IncrementSequenceNumber();
  // The number in decimal, filled with "0" to at least five digits ("00007", "100000").
  std::string FormatSequenceNumber() const;

  void SetPrefix(const std::string& prefix) { prefix_ = prefix; }
  std::string GetPrefix() const { return prefix_; }

  // Stores the text with "_" in front of it; an empty text leaves the suffix empty. Never stored in a file.
  void SetDropSiteSuffix(const std::string& text);
  const std::string& GetDropSiteSuffix() const { return dropSiteSuffix_; }
  void SetDropSiteInputEnabled(bool enabled) { dropSiteInputEnabled_ = enabled; }
  bool IsDropSiteInputEnabled() const { return dropSiteInputEnabled_; }

  // The drop's date and time (its integer attributes 1011 to 1016) as year (at least four digits), month,
  // day, hour, minute and second (two digits each), without separators; an attribute the drop does not
  // answer counts as 0.
  static std::string FormatDropDateTime(CDataSet& drop);

  // ---- Name building. Each reads the drop only through its text attributes 1000 (probe type), 1003 (serial
  // number) and 1032 (file-name prefix) and its drop date and time; parts are joined exactly as their
  // sources give them, and nothing advances the sequence number. An empty sequence-number text stands for
  // the counter text (FormatSequenceNumber).

  // The name of the selected mode (mode 0 for a stored mode outside 0 to 12), with the drop-site suffix
  // appended while the drop-site input is enabled.
  std::string BuildProbeDropName(CProbeDrop& drop, std::string sequenceNumber) const;
  std::string BuildSerialNumberName(CProbeDrop& drop) const;
  std::string BuildSerialNumberSequenceName(CProbeDrop& drop, std::string sequenceNumber) const;
  std::string BuildSerialNumberDateTimeName(CProbeDrop& drop) const;
  std::string BuildProbeTypeSerialNumberName(CProbeDrop& drop) const;
  std::string BuildProbeTypeSequenceName(CProbeDrop& drop, std::string sequenceNumber) const;
  std::string BuildProbeTypeDateTimeName(CProbeDrop& drop) const;
  std::string BuildCustomPrefixSerialNumberName(CProbeDrop& drop) const;
  std::string BuildCustomPrefixSequenceName(CProbeDrop& drop, std::string sequenceNumber) const;
  std::string BuildCustomPrefixDateTimeName(CProbeDrop& drop) const;
  std::string BuildPelagon3SerialNumberName(CProbeDrop& drop) const;
  std::string BuildPelagon3SequenceName(CProbeDrop& drop, std::string sequenceNumber) const;
  std::string BuildZR12aSerialNumberName(CProbeDrop& drop) const;
  std::string BuildZR12aSequenceName(CProbeDrop& drop, std::string sequenceNumber) const;

  // "PDNINCMODE", "PDNSEQNUMR", "PDNNAMMODE" (4 bytes each), "PDNNAMPRFX" (text), "PDNNAMSUFX" (the drop-site
  // input flag, 1 byte), in that order.
  void WriteTo(std::ostream& stream) const;
  // Reads the same five records; a missing number record sets its number to 0, a missing prefix or flag
  // record leaves it as it was. Stored numbers are taken unchecked.
  void ReadFrom(std::istream& stream);

 private:
  std::int32_t incrementMode_ = 0;
  std::uint32_t sequenceNumber_ = 0;
  std::int32_t mode_ = ModeSerialNumber;
  std::string prefix_;
  std::string dropSiteSuffix_;
  bool dropSiteInputEnabled_ = false;
};
