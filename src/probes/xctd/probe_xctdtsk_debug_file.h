#pragma once
#include <ostream>
#include <string>

class CXCTDTSKProcessing;

// The XCTD debug file: the EEPROM image, the values decoded from it, the analog readings and one line per
// received word with its synchronised frame and, from the first data frame on, the finished record. Lines end
// with CR LF.
std::string GetXCTDDebugFileExtension();
std::string GetXCTDDebugFileDescription();
void WriteXCTDDebugText(const CXCTDTSKProcessing& processing, std::ostream& out);
// False when the file could not be written (the caller tells the operator); an old file stays whole.
bool WriteXCTDDebugFile(const CXCTDTSKProcessing& processing, const std::string& path);
