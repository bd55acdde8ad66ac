#pragma once
#include <initializer_list>
#include <string>

class CProbeDropInformation;

// The texts of a drop view's state bar. The verifying-launch, terminated and error states take their texts
// from the view (families may word them), so they are not here.

// The text of a state with a fixed text (0 to 6 and 8); empty for any other.
std::string GetFixedStateText(int state);

// "Probe drop terminated: " and the reason. Records lost between the unit and the drop follow, after " - ", as
// the drop's state line said them while it ran.
std::string GetTerminationText(const CProbeDropInformation& information);
// The same for a termination reason.
std::string GetTerminationText(int reason);

// How many records of the drop were lost between the unit and the drop, in words; empty when none was.
std::string GetLostRecordsNoteOf(const CProbeDropInformation& information);

// "Probe drop error: " and the description, which may be empty.
std::string GetErrorStateText(const std::string& description);

// The parts joined by " - ", skipping empty ones (a leading empty part leaves no dash).
std::string JoinInformationTexts(std::initializer_list<std::string> parts);
