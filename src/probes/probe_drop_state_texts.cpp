/*
 * Turns a drop's state number, termination reason, lost-record figures or error description into
 * text. An empty string stands for a state without a fixed text or a drop without lost records,
 * and JoinInformationTexts passes over such empty parts when it puts texts together.
 */
#include "probes/probe_drop_state_texts.h"

#include <cstdio>
#include <initializer_list>

#include "probes/probe_drop_information.h"
#include "probes/probe_drop_lost_records.h"

std::string GetFixedStateText(int state) {
  switch (state) {
    case 0:
    case 1:
      return "Initializing system...";
    case 2:
      return "Spent canister - Load new probe into launcher";
    case 3:
      return "Load probe into launcher";
    case 4:
      return "Testing probe...";
    case 5:
      return "Waiting for data...";
    case 6:
      return "Waiting for launch...";
    case 8:
      return "Probe drop in progress";
    default:
      return {};
  }
}

std::string GetTerminationText(const CProbeDropInformation& information) {
  return GetTerminationText(information.GetTerminationReason());
}

std::string GetTerminationText(int reason) {
  static const char* const kReasons[] = {
      "",
      "no data from probe",
      "probe has exceeded terminal depth",
      "probe drop exceeded maximum duration",
      "by operator",
      "data acquisition error",
      "processing error",
      "system error",
      "launch time expired",
  };
  std::string text = "Probe drop terminated: ";
  // The reason is the index into the table, so the order of the texts must match the reason
  // numbers: 4 gives "by operator". Reason 0 and numbers outside the table leave only the opening
  // words.
  if (reason >= 0 && reason < static_cast<int>(std::size(kReasons))) text += kReasons[reason];
  return text;
}

std::string GetLostRecordsNoteOf(const CProbeDropInformation& information) {
  const std::uint32_t lost = information.GetLostRecordCount();
  if (lost == 0) return {};
  std::string text = LostRecordsText(lost);
  if (information.GetLostTimeBound() > 0.0) {
    // A bound of 1.5 adds ", later times up to 1.500 s late"; snprintf cuts off anything beyond 47
    // characters.
    char bound[48];
    std::snprintf(bound, sizeof bound, ", later times up to %.3f s late", information.GetLostTimeBound());
    text += bound;
  }
  return text;
}

std::string GetErrorStateText(const std::string& description) { return "Probe drop error: " + description; }

std::string JoinInformationTexts(std::initializer_list<std::string> parts) {
  std::string text;
  bool first = true;
  for (const std::string& part : parts) {
    if (first) {
      text = part;
      first = false;
    } else if (!part.empty()) {
      // Tests the text gathered so far, so the parts "", "A", "", "B" give "A - B" without a
      // leading or doubled dash.
      if (!text.empty()) text += " - ";
      text += part;
    }
  }
  return text;
}
