#pragma once
#include <iosfwd>

class CHostRemoteConfiguration;

// The host remote settings as tagged records ("HR_..." and one nested record per link kind), appended to
// and read from the stream of the host remote service's own element records. Reading applies each value
// through its setter, so values outside a setter's limits are dropped and keys that are missing leave
// their settings alone; a numeric record gives the first bytes of its type's width, and a shorter one none.
void WriteHostRemoteConfiguration(std::ostream& stream, CHostRemoteConfiguration& configuration);
void ReadHostRemoteConfiguration(std::istream& stream, CHostRemoteConfiguration& configuration);
