#pragma once
#include <ctime>
#include <functional>
#include <ostream>
#include <string>

// The host remote protocol test script: host sentences framed and checksummed as a host sends them (every
// query item, the probe settings command with each probe type, terminal depths and equation words, the
// status interval command with good and bad arguments), between two long lines of random printable
// characters, CR LF after every line. Replayed into a host link it exercises the service.

// One random character: codes 32 to 125.
using HostRemoteRandom = std::function<unsigned()>;

void WriteRandomCharacterLine(std::ostream& stream, std::size_t count, const HostRemoteRandom& random);
// The same from the C library's generator, seeded from the calendar time in whole seconds at every call.
void WriteRandomCharacterLine(std::ostream& stream, std::size_t count);
void WriteEmptyLine(std::ostream& stream);
void WriteHostRemoteTestSentence(std::ostream& stream, const std::string& sentence);
// The whole script onto a stream; random gives the characters of the two random lines.
void WriteHostRemoteTestScript(std::ostream& stream, const HostRemoteRandom& random);
// Calendar time in whole seconds; std::time unless a test gives its own.
using HostRemoteClock = std::function<std::time_t()>;
// The script into a file, emptied first; each random line comes from a generator seeded from the clock as
// that line begins, so two lines begun in one second are alike. A file that cannot be opened or written is
// left as the stream left it, without a report.
void WriteHostRemoteTestScript(const std::string& path, const HostRemoteClock& clock = {});
