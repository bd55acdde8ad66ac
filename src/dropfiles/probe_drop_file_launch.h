#pragma once
#include <cstdint>

class CProbeDropFile;

// The row at which a stored drop was launched: its first row with a depth (a missing depth, in either of
// its forms or as a negative number, is none); -1 when no row has one. The families that find a launch
// from their measurements take this one for a stored drop, which may be too short for their launch test or
// have been launched by the operator before the measurements showed it. A missing depth is tested apart:
// its marker is a tiny positive number, so "not below 0" would launch every file at its first row.
std::int32_t FindStoredLaunchRow(CProbeDropFile& reader);
