#pragma once
#include <string>

#include <QString>

// The boundary between core texts and Qt. Core texts are Windows-1252 bytes; file-system paths are native bytes
// and are never re-encoded.

// A core text (Windows-1252) as a QString.
QString ToQString(const std::string& text);
// A QString as a core text (Windows-1252); characters Windows-1252 cannot hold become "?".
std::string ToAnsiString(const QString& text);

// A file-system path (native bytes) as a QString, and back.
QString PathToQString(const std::string& path);
std::string PathFromQString(const QString& path);
