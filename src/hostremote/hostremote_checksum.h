#pragma once
#include <cstddef>
#include <string>

// The checksum of host remote sentences: the exclusive OR of the 8-bit codes of the covered characters,
// written as exactly two upper-case hexadecimal digits. Stateless; any thread.
int XorChecksum(const char* begin, const char* end);
std::string FormatChecksumHex(int value);
std::string HostRemoteChecksumOfRange(const char* begin, const char* end);
std::string HostRemoteChecksum(const std::string& text);
// The count characters from start; a range that runs past the end is cut at the end.
std::string HostRemoteChecksumOfSubstring(const std::string& text, std::size_t start, std::size_t count);
