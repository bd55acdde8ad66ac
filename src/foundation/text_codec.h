#pragma once
#include <string>
#include <string_view>

// The program's texts are Windows-1252 bytes; the screens show UTF-8. The five bytes that Windows-1252
// leaves undefined map to U+0081, U+008D, U+008F, U+0090 and U+009D, so that every byte round-trips.

std::string Cp1252ToUtf8(std::string_view text);
// Characters without a Windows-1252 byte, and malformed UTF-8, become "?".
std::string Utf8ToCp1252(std::string_view text);

// Turns a name (an element's, a drop's, a location's) into a file name that stays in its folder: "/", "%",
// control bytes and a leading "." become "%XX", bytes from 0x80 become UTF-8. Names the system gives, such
// as "T5/20", stay usable and distinct. FileNameToName reverses it.
std::string NameToFileName(std::string_view name);
std::string FileNameToName(std::string_view fileName);
