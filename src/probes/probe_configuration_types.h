#pragma once
#include <array>
#include <string_view>

// The probe types of the built-in probe configurations, in the order in which the application adds them,
// with the texts their classes answer and the probe type id of each. The probe type ids are chosen here once
// and used alike by the configurations, the drops and the readers of stored drops; each is distinct, and
// none is 1 or -1 (which the readers use for a generic XCTD and an unknown probe). The XCTD-03's id plus one
// is the XCTD-04's, so nothing else may take it.
struct ProbeTypeRow {
  std::string_view name;           // the built-in configuration's element name
  std::string_view typeName;       // CSystemElement::GetTypeName (also the probe name)
  std::string_view shortName;      // GetShortProbeName
  std::string_view family;         // GetProbeFamilyName
  std::string_view availableData;  // GetAvailableDataText
  std::string_view extension;      // GetProbeFileExtension
  std::string_view prefix;         // GetFileNamePrefix
  int probeTypeId;                 // GetProbeTypeId
};

inline constexpr std::array<ProbeTypeRow, 22> kBuiltInProbeTypes{{
    {"T4", "XBT T-4", "T-4", "XBT", "Temperature", ".probe_t4", "T4_", 101},
    {"T5", "XBT T-5", "T-5", "XBT", "Temperature", ".probe_t5", "T5_", 102},
    {"T5/20", "XBT T-5_20", "T-5_20", "XBT", "Temperature", ".probe_t520", "T5_", 103},
    {"T6", "XBT T-6", "T-6", "XBT", "Temperature", ".probe_t6", "T6_", 104},
    {"T7", "XBT T-7", "T-7", "XBT", "Temperature", ".probe_t7", "T7_", 105},
    {"T10", "XBT T-10", "T-10", "XBT", "Temperature", ".probe_t10", "T0_", 106},
    {"T11", "XBT T-11", "T-11", "XBT", "Temperature", ".probe_t11", "T1_", 107},
    {"Grey Kelp", "XBT Grey Kelp", "Grey Kelp", "XBT", "Temperature", ".probe_greykelp", "TG_", 108},
    {"Enhanced Grey Kelp", "XBT Enhanced Grey Kelp", "Enhanced Grey Kelp", "XBT", "Temperature",
     ".probe_enhanced_greykelp", "TE_", 109},
    {"Low Tide", "XBT Low Tide", "Low Tide", "XBT", "Temperature", ".probe_lowtide", "TL_", 110},
    {"XCTD-01", "XCTD-01 TSK", "XCTD-01", "XCTD", "Temperature, Conductivity", ".probe_xctd01", "C3_", 111},
    {"XCTD-01 (Test Device)", "XCTD-01 Test Device", "XCTD-01 (Test Device)", "XCTD", "Temperature, Conductivity",
     ".probe_xctdtestdevice", "TS_", 112},
    {"XCTD-02", "XCTD-02 TSK", "XCTD-02", "XCTD", "Temperature, Conductivity", ".probe_xctd02", "C4_", 113},
    {"XCTD-03", "XCTD-03 TSK", "XCTD-03", "XCTD", "Temperature, Conductivity", ".probe_xctd03", "C5_", 123},
    {"XSV-01", "XSV-01", "XSV-01", "XSV", "Sound Velocity", ".probe_xsv01", "S1_", 115},
    {"XSV-02", "XSV-02", "XSV-02", "XSV", "Sound Velocity", ".probe_xsv02", "S2_", 116},
    {"XSV-03", "XSV-03", "XSV-03", "XSV", "Sound Velocity", ".probe_xsv03", "S3_", 117},
    {"XBP", "XBP", "XBP", "XBP", "Deceleration", ".probe_xbp", "BP_", 118},
    {"XCP", "XCP", "XCP", "XCP", "Temperature, East/West Current", ".probe_xcpsea", "CP_", 119},
    {"AXCP (Air-launched)", "AXCP Air-launched", "AXCP Air-launched", "XCP", "Temperature, East/West Current",
     ".probe_xcpair", "CP_", 120},
    {"AXBT (Air-launched)", "AXBT Air-launched", "AXBT", "XBT", "Temperature", ".probe_xbtair", "AB_", 121},
    {"AXCTD-01 (Air-launched)", "AXCTD-01 TSK Air-launched", "AXCTD", "XCTD", "Temperature, Conductivity",
     ".probe_xctd01air", "AC_", 122},
}};

// Probe models that stored drops may name but no built-in configuration carries.
struct ProbeModelId {
  std::string_view model;
  int probeTypeId;
};
inline constexpr std::array<ProbeModelId, 7> kOtherProbeModelIds{{
    {"T-12", 201},
    {"SSXBT", 202},
    {"UISSXBT", 203},
    {"SSXSV", 204},
    {"UISSXSV", 205},
    {"UISSXSV Shallow Release", 206},
    {"XCTD-04", 124},
}};

// The row of a probe type id; null when no built-in has it.
constexpr const ProbeTypeRow* FindProbeTypeRow(int probeTypeId) {
  for (const ProbeTypeRow& row : kBuiltInProbeTypes)
    if (row.probeTypeId == probeTypeId) return &row;
  return nullptr;
}
