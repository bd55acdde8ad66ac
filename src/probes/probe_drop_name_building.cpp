/*
 * Builds the name of a probe drop from the drop's own attributes and from the prefix and counter
 * in the naming settings. BuildProbeDropName picks one builder by the stored mode and adds the
 * drop-site suffix last. Builders that want a serial number fall back to the date and time or to a
 * sequence number when the drop has none. The counter is read but not advanced, so building a name
 * twice uses the same number.
 */
#include "probes/probe_drop.h"
#include "probes/probe_drop_naming.h"

namespace {

constexpr int kProbeTypeAttribute = 1000;
constexpr int kSerialNumberAttribute = 1003;
constexpr int kFileNamePrefixAttribute = 1032;
constexpr const char* kNameSeparator = " ";
constexpr const char* kZR12aPrefix = "log";

// The call's result is not examined. When it leaves the text untouched, the answer is an empty
// string, which the builders take as a missing serial number.
std::string Text(CProbeDrop& drop, int id) {
  std::string text;
  drop.GetAttributeString(id, &text);
  return text;
}

}  // namespace

std::string CProbeDropNaming::BuildProbeDropName(CProbeDrop& drop, std::string sequenceNumber) const {
  std::string name;
  // The tests compare the same stored mode with different numbers, so at most one passes and their
  // order does not matter. A new mode needs its own branch, or its drops get the serial number
  // name.
  if (IsModeSerialNumberSequence())
    name = BuildSerialNumberSequenceName(drop, sequenceNumber);
  else if (IsModeSerialNumberDateTime())
    name = BuildSerialNumberDateTimeName(drop);
  else if (IsModeProbeTypeSerialNumber())
    name = BuildProbeTypeSerialNumberName(drop);
  else if (IsModeProbeTypeSequence())
    name = BuildProbeTypeSequenceName(drop, sequenceNumber);
  else if (IsModeProbeTypeDateTime())
    name = BuildProbeTypeDateTimeName(drop);
  else if (IsModeCustomPrefixSerialNumber())
    name = BuildCustomPrefixSerialNumberName(drop);
  else if (IsModeCustomPrefixSequence())
    name = BuildCustomPrefixSequenceName(drop, sequenceNumber);
  else if (IsModeCustomPrefixDateTime())
    name = BuildCustomPrefixDateTimeName(drop);
  else if (IsModePelagon3SerialNumber())
    name = BuildPelagon3SerialNumberName(drop);
  else if (IsModePelagon3Sequence())
    name = BuildPelagon3SequenceName(drop, sequenceNumber);
  else if (IsModeZR12aSerialNumber())
    name = BuildZR12aSerialNumberName(drop);
  else if (IsModeZR12aSequence())
    name = BuildZR12aSequenceName(drop, sequenceNumber);
  else
    name = BuildSerialNumberName(drop);  // mode 0, and any stored mode outside the range
  // The suffix already begins with its "_", so "00007" with site "A" becomes "00007_A". Adding it
  // after the choice gives it to fallback names too.
  if (IsDropSiteInputEnabled()) name += GetDropSiteSuffix();
  return name;
}

std::string CProbeDropNaming::BuildSerialNumberName(CProbeDrop& drop) const {
  const std::string serial = Text(drop, kSerialNumberAttribute);
  return serial.empty() ? BuildProbeTypeDateTimeName(drop) : serial;
}

std::string CProbeDropNaming::BuildSerialNumberSequenceName(CProbeDrop& drop, std::string sequenceNumber) const {
  const std::string serial = Text(drop, kSerialNumberAttribute);
  // The given sequence text is handed on, so a drop without a serial number still gets the number
  // the caller chose, behind its probe type.
  if (serial.empty()) return BuildProbeTypeSequenceName(drop, std::move(sequenceNumber));
  if (sequenceNumber.empty()) sequenceNumber = FormatSequenceNumber();
  return serial + kNameSeparator + sequenceNumber;
}

std::string CProbeDropNaming::BuildSerialNumberDateTimeName(CProbeDrop& drop) const {
  const std::string serial = Text(drop, kSerialNumberAttribute);
  return serial.empty() ? BuildProbeTypeDateTimeName(drop)
                        : serial + kNameSeparator + FormatDropDateTime(drop);
}

std::string CProbeDropNaming::BuildProbeTypeSerialNumberName(CProbeDrop& drop) const {
  const std::string serial = Text(drop, kSerialNumberAttribute);
  // This mode receives no sequence text, so its fallback is the counter: type "T" without a serial
  // number at counter 7 gives "T 00007".
  return Text(drop, kProbeTypeAttribute) + kNameSeparator +
         (serial.empty() ? FormatSequenceNumber() : serial);
}

std::string CProbeDropNaming::BuildProbeTypeSequenceName(CProbeDrop& drop, std::string sequenceNumber) const {
  if (sequenceNumber.empty()) sequenceNumber = FormatSequenceNumber();
  return Text(drop, kProbeTypeAttribute) + kNameSeparator + sequenceNumber;
}

std::string CProbeDropNaming::BuildProbeTypeDateTimeName(CProbeDrop& drop) const {
  return Text(drop, kProbeTypeAttribute) + kNameSeparator + FormatDropDateTime(drop);
}

std::string CProbeDropNaming::BuildCustomPrefixSerialNumberName(CProbeDrop& drop) const {
  const std::string serial = Text(drop, kSerialNumberAttribute);
  // No separator is put in: prefix "AB" and serial "123" give "AB123", so a wanted space or dash
  // must be part of the prefix.
  return GetPrefix() + (serial.empty() ? FormatSequenceNumber() : serial);
}

std::string CProbeDropNaming::BuildCustomPrefixSequenceName(CProbeDrop&, std::string sequenceNumber) const {
  if (sequenceNumber.empty()) sequenceNumber = FormatSequenceNumber();
  return GetPrefix() + sequenceNumber;
}

std::string CProbeDropNaming::BuildCustomPrefixDateTimeName(CProbeDrop& drop) const {
  return GetPrefix() + FormatDropDateTime(drop);
}

std::string CProbeDropNaming::BuildPelagon3SerialNumberName(CProbeDrop& drop) const {
  const std::string serial = Text(drop, kSerialNumberAttribute);
  return Text(drop, kFileNamePrefixAttribute) + (serial.empty() ? FormatSequenceNumber() : serial);
}

std::string CProbeDropNaming::BuildPelagon3SequenceName(CProbeDrop& drop, std::string sequenceNumber) const {
  if (sequenceNumber.empty()) sequenceNumber = FormatSequenceNumber();
  return Text(drop, kFileNamePrefixAttribute) + sequenceNumber;
}

std::string CProbeDropNaming::BuildZR12aSerialNumberName(CProbeDrop& drop) const {
  const std::string serial = Text(drop, kSerialNumberAttribute);
  // Both branches yield a std::string, so the + joins text and does not move the prefix pointer.
  return kZR12aPrefix + (serial.empty() ? FormatSequenceNumber() : serial);
}

std::string CProbeDropNaming::BuildZR12aSequenceName(CProbeDrop&, std::string sequenceNumber) const {
  if (sequenceNumber.empty()) sequenceNumber = FormatSequenceNumber();
  return kZR12aPrefix + sequenceNumber;
}
