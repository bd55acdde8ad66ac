#pragma once
#include <string>

class CProbeDropFile;

// The probe names that stored drop files carry, and how they lead to a probe type id. Comparisons are byte
// for byte and case-sensitive; nothing is trimmed.
namespace ProbeNames {
inline constexpr const char* kT4 = "T-4";
inline constexpr const char* kT4_6 = "T-4(6)";
inline constexpr const char* kT5 = "T-5";
inline constexpr const char* kT5_20 = "T-5/20";
inline constexpr const char* kT6 = "T-6";
inline constexpr const char* kT7 = "T-7";
inline constexpr const char* kT10 = "T-10";
inline constexpr const char* kT11 = "T-11";
inline constexpr const char* kT12 = "T-12";
// The T-12 model's deep-water designation.
inline constexpr const char* kT12Deep = "T-12 Deep";
inline constexpr const char* kTLT = "T-LT";
inline constexpr const char* kXBTAir = "XBT Air-launched";
inline constexpr const char* kGreyKelp = "Grey Kelp";
inline constexpr const char* kEnhancedGreyKelp = "Enhanced Grey Kelp";
inline constexpr const char* kLowTide = "Low Tide";
inline constexpr const char* kAXBT = "AXBT";
inline constexpr const char* kSSXBT = "SSXBT";
inline constexpr const char* kUIXBT = "UIXBT";
inline constexpr const char* kUISSXBT = "UISSXBT";
inline constexpr const char* kXSV = "XSV";
inline constexpr const char* kXSV01 = "XSV-01";
inline constexpr const char* kXSV02 = "XSV-02";
inline constexpr const char* kXSV03 = "XSV-03";
inline constexpr const char* kSV = "SV";
inline constexpr const char* kSV01 = "SV-01";
inline constexpr const char* kSV02 = "SV-02";
inline constexpr const char* kSSXSV = "SSXSV";
inline constexpr const char* kUIXSV = "UIXSV";
inline constexpr const char* kUISSXSV = "UISSXSV";
inline constexpr const char* kUISSXSVShallow = "UISSXSV Shallow Release";
inline constexpr const char* kASV = "ASV";
inline constexpr const char* kXCTD = "XCTD";
inline constexpr const char* kCT01 = "CT-01";
inline constexpr const char* kUICTD = "UICTD";
inline constexpr const char* kACTD = "ACTD";
inline constexpr const char* kXCTD_1 = "XCTD-1";
inline constexpr const char* kXCTD_2 = "XCTD-2";
inline constexpr const char* kXCTD_3 = "XCTD-3";
inline constexpr const char* kXCTD01 = "XCTD-01";
inline constexpr const char* kXCTD02 = "XCTD-02";
inline constexpr const char* kXCTD03 = "XCTD-03";
inline constexpr const char* kXCTD04 = "XCTD-04";
inline constexpr const char* kXCTD01Air = "XCTD-01 TSK Air-launched";
inline constexpr const char* kXCTD01TestDevice = "XCTD-01 (Test Device)";
inline constexpr const char* kSSXCTD1 = "SSXCTD-1";
inline constexpr const char* kSSXCTD = "SSXCTD";
inline constexpr const char* kUISSXCTD1 = "UISSXCTD-1";
inline constexpr const char* kUISSXCTD = "UISSXCTD";
inline constexpr const char* kAXCTD = "AXCTD";
inline constexpr const char* kXBP = "XBP";
inline constexpr const char* kXCP = "XCP";
inline constexpr const char* kAXCPAir = "AXCP Air-launched";
}  // namespace ProbeNames

// Probe type ids that name no model: an unrecognised name and a generic XCTD name.
inline constexpr int kUnknownProbeTypeId = -1;
inline constexpr int kGenericXCTDProbeTypeId = 1;

// Replaces a known spelling by the canonical name of its model (the first rule whose pattern the name
// contains wins); any other name stays as it is.
void NormalizeProbeName(std::string& name);
// The probe type id of a canonical name; -1 when none.
int ProbeTypeIdFromName(const std::string& name);

// Family tests: the name begins with one of the family's names. They read at most as many bytes as the
// longest compared name (23) or up to the terminating NUL.
bool IsXBTProbeName(const char* name);
bool IsXBPProbeName(const char* name);
bool IsXSVProbeName(const char* name);
bool IsXCPProbeName(const char* name);
bool IsXCTDTSKProbeName(const char* name);
bool IsXCTDProbeName(const char* name);
bool StartsWithKnownProbeName(const char* text);
