/*
 * Turns WMO codes into readable text and editor rows into codes, driven by constant data. A table
 * pairs an array of codes and texts with rules for codes the array lacks, for how a row maps to a
 * code and for rows beyond the end. CodeTableMeaning resolves a code; CodeTableEntryAt resolves a
 * row and calls it when the text does not come straight from an entry. Both write through
 * reference parameters and on some paths leave them as they were, so callers should set them
 * beforehand. The arrays have static storage, which keeps the spans in the tables valid for the
 * whole run.
 */
#include "bufr/code_tables.h"

// Scans the entries in order and copies the text of the first match. The entries therefore need no
// sorting (k002002 lists 8, 4, 2), but a second entry with the same code would never be found.
// Without a match the table's unlisted rule decides, and with LeaveText the caller's previous text
// survives.
void CodeTableMeaning(const CodeTable& table, std::uint64_t code, std::string& text) {
  // Entry codes are 32 bits wide, so a code with a higher bit set, such as 4294967296, cannot be
  // listed and goes straight to the unlisted rule.
  if ((code >> 32) == 0) {
    for (const CodeTableEntry& entry : table.entries) {
      if (entry.code == code) {
        text = entry.text;
        return;
      }
    }
  }
  // Reached only without a match, since a hit returns from inside the loop. For code 5, k008080
  // gives "Reserved" while k002032 keeps the caller's text.
  switch (table.unlisted) {
    case UnlistedMeaning::LeaveText: break;
    case UnlistedMeaning::Empty: text.clear(); break;
    case UnlistedMeaning::Reserved: text = "Reserved"; break;
    case UnlistedMeaning::Missing: text = "Missing"; break;
  }
}

// Settles the code first and then its text. Rows by code need no stored entry, so gaps in the
// numbering still produce a row: row 6 of k033050 gives code 6 and "Reserved". Listed rows take
// the entry at that position, which makes the array order the row order.
void CodeTableEntryAt(const CodeTable& table, std::uint32_t index, std::uint64_t& code, std::string& text) {
  // Tested before anything is written, so a refused row changes neither output: k002038 answers
  // row 15 with "Missing" and refuses row 16. When boundedRows is false, entryCount has no effect
  // here.
  if (table.boundedRows && index >= table.entryCount) return;
  if (table.rows == EntryRows::ByCode) {
    code = index;
    CodeTableMeaning(table, code, text);
    return;
  }
  // Compares with the real array length, not entryCount: k002002 declares 4 rows but lists 3
  // entries, and row 3 must not read past the array.
  if (index < table.entries.size()) {
    code = table.entries[index].code;
    text = table.entries[index].text;
  } else if (table.pastEndCode != NoPastEndCode) {
    // Row 3 of k002002 arrives here and gets code 255. No entry has that code, so the lookup falls
    // through to the unlisted rule and writes "Missing". In a table without a past-end code such a
    // row leaves both outputs untouched.
    code = table.pastEndCode;
    CodeTableMeaning(table, code, text);
  }
}

namespace code_tables {
namespace {

// Array order is row order for k001036, so an inserted entry shifts the later rows, and the count
// of 50 there must grow with it or the last row, "Missing", is refused. The literals are split
// after \xE7 and \x92 because a hex escape swallows every hex digit that follows, here the a of
// "ais" and the E of "Exploitation". The last code, 1048575, is 2^20 - 1, all ones in 20 bits.
constexpr CodeTableEntry e001036[] = {
    {0, "Reserved"},
    {36001, "Australia, Bureau of Meteorology (BoM)"},
    {36002, "Australia, Joint Australian Facility for Ocean Observing Systems (JAFOOS)"},
    {36003, "Australia, the Commonwealth Scientific and Industrial Research Organization (CSIRO)"},
    {36004, "Reserved"},
    {124001, "Canada, Marine Environmental Data Service (MEDS)"},
    {124002, "Canada, Institute of Ocean Sciences (IOS)"},
    {124003, "Reserved"},
    {156001, "China, The State Oceanic Administration"},
    {156002, "China, Second Institute of Oceanography, State Oceanic Administration"},
    {156003, "China, Institute of Ocean Technology"},
    {156004, "Reserved"},
    {250001, "France, Institut de Recherche pour le D\xE9veloppement (IRD)"},
    {250002, "France, Institut Fran\xE7" "ais de Recherche pour l\x92" "Exploitation de la mer (IFREMER)"},
    {250003, "Reserved"},
    {276001, "Germany, Bundesamt fuer Seeschiffahrt und Hydrographie (BSH)"},
    {276002, "Germany, Institut fuer Meereskunde, Kiel"},
    {276003, "Reserved"},
    {356001, "India, National Institute of Oceanography (NIO)"},
    {356002, "India, National Institute for Ocean Technology (NIOT)"},
    {356003, "India, National Centre for Ocean Information Service"},
    {356004, "Reserved"},
    {392001, "Japan, Japan Meteorological Agency (JMA)"},
    {392002, "Japan, Frontier Observational Research System for Global Change"},
    {392003, "Japan, Japan Marine Science and Technology Centre (JAMSTEC)"},
    {392004, "Reserved"},
    {410001, "Republic of Korea, Seoul National University"},
    {410002, "Republic of Korea, Korea Ocean Research and Development Institute (KORDI)"},
    {410003, "Republic of Korea, Meteorological Research Institute"},
    {410004, "Reserved"},
    {540001, "New Caledonia, Institut de Recherche pour le D\xE9veloppement (IRD)"},
    {540002, "Reserved"},
    {554001, "New Zealand, National Institute of Water and Atmospheric Research (NIWA)"},
    {554002, "Reserved"},
    {643001, "Russian Federation, State Oceanographic Institute of Roshydromet"},
    {643002, "Russian Federation, Federal Service for Hydrometeorology and Environmental Monitoring"},
    {643003, "Reserved"},
    {724001, "Spain, Instituto Espa\xF1" "ol de Oceanografia"},
    {724002, "Reserved"},
    {826001, "United Kingdom, Hydrographic Office"},
    {826002, "United Kingdom, Southampton Oceanography Centre (SOC)"},
    {826003, "Reserved"},
    {840001, "USA, NOAA Atlantic Oceanographic and Meteorological Laboratories (AOML)"},
    {840002, "USA, NOAA Pacific Marine Environmental Laboratories (PMEL)"},
    {840003, "USA, Scripps Institution of Oceanography (SIO)"},
    {840004, "USA, Woods Hole Oceanographic Institution (WHOI)"},
    {840005, "USA, University of Washington"},
    {840006, "USA, Naval Oceanographic Office"},
    {840007, "Reserved"},
    {1048575, "Missing"},
};

// Flag bit 1 is the most significant bit of the 4-bit field, as WMO numbers flag bits: counted from the least
// significant, "knots" would reach every receiver as km/hour and "certified instruments" as a reserved flag.
constexpr CodeTableEntry e002002[] = {
    {8, "Certified instruments"},
    {4, "Originally measured in knots"},
    {2, "Originally measured in km/hour"},
};

// The literal of code 3 is split so that the digit 6 does not become part of the escape \x96.
// Codes 1 and 6 share one text, so a text cannot be mapped back to its code.
constexpr CodeTableEntry e002030[] = {
    {0, "Reserved"},
    {1, "ADCP (Acoustic Doppler Current Profiler)"},
    {2, "GEK (Geomagnetic ElectroKinetograph)"},
    {3, "Ship\x92s set and drift determined by fixes 3\x96" "6 hours apart"},
    {4, "Ship\x92s set and drift determined by fixes more than 6 hours but less than 12 hours apart"},
    {5, "Drift of buoy"},
    {6, "ADCP (Acoustic Doppler Current Profiler)"},
    {7, "Missing"},
};

// The reserved codes are spelled out because k002031 uses LeaveText: if one were dropped, its row
// would show whatever text the caller held before instead of "Reserved".
constexpr CodeTableEntry e002031[] = {
    {0, "Reserved"},
    {1, "(between H \x96 1 and H) Instantaneous"},
    {2, "(between H \x96 1 and H) Averaged over 3 minutes or less"},
    {3, "(between H \x96 1 and H) Averaged over more than 3 minutes, but 6 at the most"},
    {4, "(between H \x96 1 and H) Averaged over more than 6 minutes, but 12 at the most"},
    {5, "(between H \x96 2 and H \x96 1) Instantaneous"},
    {6, "(between H \x96 2 and H \x96 1) Averaged over 3 minutes or less"},
    {7, "(between H \x96 2 and H \x96 1) Averaged over more than 3 minutes, but 6 at the most"},
    {8, "(between H \x96 2 and H \x96 1) Averaged over more than 6 minutes, but 12 at the most"},
    {9, "Vector or Doppler current profiling method not used"},
    {10, "Reserved"},
    {11, "1 hour or less"},
    {12, "More than 1 hour but 2 at the most"},
    {13, "More than 2 hours but 4 at the most"},
    {14, "More than 4 hours but 8 at the most"},
    {15, "More than 8 hours but 12 at the most"},
    {16, "More than 12 hours but 18 at the most"},
    {17, "More than 18 hours but 24 at the most"},
    {18, "Reserved"},
    {19, "Drift method not used"},
    {20, "Reserved"}, {21, "Reserved"}, {22, "Reserved"}, {23, "Reserved"}, {24, "Reserved"}, {25, "Reserved"},
    {26, "Reserved"}, {27, "Reserved"}, {28, "Reserved"}, {29, "Reserved"}, {30, "Reserved"},
    {31, "Missing"},
};

// Codes 0 to 3 are all present, so the LeaveText rule of k002032 applies only to codes from 4 up.
constexpr CodeTableEntry e002032[] = {
    {0, "Values at selected depths (data points fixed by the instrument or selected by any other method)"},
    {1, "Values at selected depths (data points taken from traces at significant depths)"},
    {2, "Reserved"},
    {3, "Missing"},
};

// Complete from 0 to 15. k002038 supplies no fallback text, so a removed entry would leave its row
// with stale text.
constexpr CodeTableEntry e002038[] = {
    {0, "Ship intake"},          {1, "Bucket"},
    {2, "Hull contact sensor"},  {3, "Reversing thermometer"},
    {4, "STD/CTD sensor"},       {5, "Mechanical BT"},
    {6, "Expendable BT"},        {7, "Digital BT"},
    {8, "Thermistor chain"},     {9, "Infrared scanner"},
    {10, "Microwave scanner"},   {11, "Infrared radiometer"},
    {12, "In-line thermosalinograph"}, {13, "Towed body"},
    {14, "Other"},               {15, "Missing"},
};

// Codes 14 to 30 have no entry and read as "Reserved" through k008041. Code 31 needs its own
// entry, or it would read as "Reserved" as well.
constexpr CodeTableEntry e008041[] = {
    {0, "Parent site"},
    {1, "Observation site"},
    {2, "Balloon manufacture date"},
    {3, "Balloon launch point"},
    {4, "Surface observation"},
    {5, "Surface observation displacement from launch point"},
    {6, "Flight level observation"},
    {7, "Flight level termination point"},
    {8, "IFR ceiling and visibility"},
    {9, "Mountain obscuration"},
    {10, "Strong surface wind"},
    {11, "Freezing level"},
    {12, "Multiple freezing level"},
    {13, "Instrument manufacture date"},
    {31, "Missing"},
};

// The gaps at 5 to 9, 14 to 19 and 21 to 62 are filled with "Reserved" by k008080, so a new
// qualifier needs only its entry here.
constexpr CodeTableEntry e008080[] = {
    {0, "Total water pressure profile"},
    {1, "Total water temperature profile"},
    {2, "Total water salinity profile"},
    {3, "Total water conductivity profile"},
    {4, "Total water depth"},
    {10, "Water pressure at a level"},
    {11, "Water temperature at a level"},
    {12, "Salinity at a level"},
    {13, "Water depth at a level"},
    {20, "Position"},
    {63, "Missing"},
};

// Some texts appear under two codes, such as 1 and 2 for "SIPPICAN T-4" or 461 and 462 for
// "SPARTON XBT-7". Keep and compare the code, since the text alone does not tell which one was
// meant. Codes without an entry, 0 among them, read as "Reserved".
constexpr CodeTableEntry e022067[] = {
    {1, "SIPPICAN T-4"},
    {2, "SIPPICAN T-4"},
    {11, "SIPPICAN T-5"},
    {21, "SIPPICAN FAST DEEP"},
    {31, "SIPPICAN T-6"},
    {32, "SIPPICAN T-6"},
    {41, "SIPPICAN T-7"},
    {42, "SIPPICAN T-7"},
    {51, "SIPPICAN DEEP BLUE"},
    {52, "SIPPICAN DEEP BLUE"},
    {61, "SIPPICAN T-10"},
    {71, "SIPPICAN T-11"},
    {81, "SIPPICAN AXBT (300 M PROBES)"},
    {201, "TSK T-4"},
    {202, "TSK T-4"},
    {211, "TSK T-6"},
    {212, "TSK T-6"},
    {221, "TSK T-7"},
    {222, "TSK T-7"},
    {231, "TSK T-5"},
    {241, "TSK T-10"},
    {251, "TSK DEEP BLUE"},
    {252, "TSK DEEP BLUE"},
    {261, "TSK AXBT"},
    {401, "SPARTON XBT-1"},
    {411, "SPARTON XBT-3"},
    {421, "SPARTON XBT-4"},
    {431, "SPARTON XBT-5"},
    {441, "SPARTON XBT-5DB"},
    {451, "SPARTON XBT-6"},
    {461, "SPARTON XBT-7"},
    {462, "SPARTON XBT-7"},
    {471, "SPARTON XBT-7DB"},
    {481, "SPARTON XBT-10"},
    {491, "SPARTON XBT-20"},
    {501, "SPARTON XBT-20DB"},
    {510, "SPARTON 536 AXBT"},
    {700, "SIPPICAN XCTD STANDARD"},
    {710, "SIPPICAN XCTD DEEP"},
    {720, "SIPPICAN AXCTD"},
    {730, "SIPPICAN SXCTD"},
    {741, "TSK XCTD/XCTD-1/XCTD-1N"},
    {742, "TSK XCTD-2/XCTD-2N"},
    {743, "TSK XCTD-2F"},
    {744, "TSK XCTD-3/XCTD-3N"},
    {745, "TSK XCTD-4/XCTD-4N"},
    {751, "TSK AXCTD"},
    {780, "SEA-BIRD SBE21 SEACAT THERMOSALINOGRAPH"},
    {781, "SEA-BIRD SBE45 MICROTSG THERMOSALINOGRAPH"},
    {800, "MECHANICAL BT"},
    {810, "HYDROCAST"},
    {820, "THERMISTOR CHAIN"},
    {825, "TEMPERATURE (SONIC) AND PRESSURE PROBES"},
    {830, "CTD"},
    {831, "CTD-P-ALACE FLOAT"},
    {840, "PROVOR, NO CONDUCTIVITY SENSOR"},
    {841, "PROVOR, SEA-BIRD CONDUCTIVITY SENSOR"},
    {842, "PROVOR, FSI CONDUCTIVITY SENSOR"},
    {843, "POLAR OCEAN PROFILING SYSTEM (POPS), PROVOR, SBE CTD"},
    {844, "PROFILING FLOAT, ARVOR, SEA-BIRD CONDUCTIVITY SENSOR"},
    {845, "WEBB RESEARCH, NO CONDUCTIVITY SENSOR"},
    {846, "WEBB RESEARCH, SEA-BIRD CONDUCTIVITY SENSOR"},
    {847, "WEBB RESEARCH, FSI CONDUCTIVITY SENSOR"},
    {850, "SOLO, NO CONDUCTIVITY SENSOR"},
    {851, "SOLO, SEA-BIRD CONDUCTIVITY SENSOR"},
    {852, "SOLO, FSI CONDUCTIVITY SENSOR"},
    {853, "PROFILING FLOAT, SOLO2 (SCRIPPS), SEA-BIRD CONDUCTIVITY SENSOR"},
    {855, "PROFILING FLOAT, NINJA, NO CONDUCTIVITY SENSOR"},
    {856, "PROFILING FLOAT, NINJA, SBE CONDUCTIVITY SENSOR"},
    {857, "PROFILING FLOAT, NINJA, FSI CONDUCTIVITY SENSOR"},
    {858, "PROFILING FLOAT, NINJA, TSK CONDUCTIVITY SENSOR"},
    {859, "PROFILING FLOAT, NEMO, NO CONDUCTIVITY SENSOR"},
    {860, "PROFILING FLOAT, NEMO, SBE CONDUCTIVITY SENSOR"},
    {861, "PROFILING FLOAT, NEMO, FSI CONDUCTIVITY SENSOR"},
    {900, "SIPPICAN LMP-5 XBT"},
    {901, "ICE-TETHERED PROFILER (ITP), SBE CTD"},
    {995, "INSTRUMENT ATTACHED TO MARINE MAMMALS"},
    {996, "INSTRUMENT ATTACHED TO ANIMALS OTHER THAN MARINE MAMMALS"},
    {1023, "Missing"},
};
// Three kinds of absent information stay distinct: a code without an entry, such as 0, 9 or 44,
// reads as "Reserved", 99 is listed as "UNKNOWN" and 127 as "Missing".
constexpr CodeTableEntry e022068[] = {
    {1, "SIPPICAN STRIP CHART RECORDER"},
    {2, "SIPPICAN MK2A/SSQ-61"},
    {3, "SIPPICAN MK-9"},
    {4, "SIPPICAN AN/BHQ-7/MK8"},
    {5, "SIPPICAN MK-12"},
    {6, "SIPPICAN MK-21"},
    {7, "SIPPICAN MK-8 LINEAR RECORDER"},
    {8, "SIPPICAN MK-10"},
    {10, "SPARTON SOC BT/SV PROCESSOR MODEL 100"},
    {11, "LOCKHEED-SANDERS MODEL OL5005"},
    {20, "ARGOS XBT-ST"},
    {21, "CLS-ARGOS/PROTECNO XBT-ST MODEL-1"},
    {22, "CLS-ARGOS/PROTECNO XBT-ST MODEL-2"},
    {30, "BATHY SYSTEMS SA-810"},
    {31, "SCRIPPS METROBYTE CONTROLLER"},
    {32, "MURAYAMA DENKI Z-60-16 III"},
    {33, "MURAYAMA DENKI Z-60-16 II"},
    {34, "PROTECNO ETSM2"},
    {35, "NAUTILUS MARINE SERVICE NMS-XBT"},
    {40, "TSK MK-2A"},
    {41, "TSK MK-2S"},
    {42, "TSK MK-30"},
    {43, "TSK MK-30N"},
    {45, "TSK MK-100"},
    {46, "TSK MK-130 COMPATIBLE RECORDER FOR BOTH XBT AND XCTD"},
    {47, "TSK MK-130A XCTD RECORDER"},
    {48, "TSK AXBT RECEIVER MK-300"},
    {49, "TSK MK-150/MK-150N COMPATIBLE RECORDER FOR BOTH XBT AND XCTD"},
    {50, "JMA ASTOS"},
    {60, "ARGOS COMMUNICATIONS, SAMPLING ON UP TRANSIT"},
    {61, "ARGOS COMMUNICATIONS, SAMPLING ON DOWN TRANSIT"},
    {62, "ORBCOMM COMMUNICATIONS, SAMPLING ON UP TRANSIT"},
    {63, "ORBCOMM COMMUNICATIONS, SAMPLING ON DOWN TRANSIT"},
    {64, "IRIDIUM COMMUNICATIONS, SAMPLING ON UP TRANSIT"},
    {65, "IRIDIUM COMMUNICATIONS, SAMPLING ON DOWN TRANSIT"},
    {70, "CSIRO DEVIL-1 XBT ACQUISITION SYSTEM"},
    {71, "CSIRO DEVIL-2 XBT ACQUISITION SYSTEM"},
    {72, "TURO/CSIRO QUOLL XBT ACQUISITION SYSTEM"},
    {80, "APPLIED MICROSYSTEMS LTD., MICRO-SVT&P"},
    {81, "SEA MAMMAL RESEARCH UNIT, UNIV. ST. ANDREWS, UK, UNCORRECTED SALINITY FROM A SEA MAMMAL MOUNTED INSTRUMENT"},
    {82, "SEA MAMMAL RESEARCH UNIT, UNIV. ST. ANDREWS, UK, CORRECTED SALINITY FROM A SEA MAMMAL MOUNTED INSTRUMENT"},
    {99, "UNKNOWN"},
    {127, "Missing"},
};

// Code 0 is a listed value, "Unknown", and differs from 255, "Missing"; unlisted codes such as 4
// read as "Reserved".
constexpr CodeTableEntry e022178[] = {
    {0, "Unknown"},
    {1, "LM-2A deck-mounted"},
    {2, "LM-3A hand-held"},
    {3, "LM-4A thru-hull"},
    {10, "AL-12 TSK autolauncher (up to 12 probes)"},
    {20, "SIO XBT autolauncher (up to 6 probes)"},
    {30, "AOML XBT V6 autolauncher (up to 6 Deep Blue probes)"},
    {31, "AOML XBT V8.0 autolauncher (up to 8 Deep Blue probes)"},
    {32, "AOML XBT V8.1 autolauncher (up to 8 Deep Blue and Fast Deep probes)"},
    {90, "CSIRO Devil autolauncher"},
    {100, "MFSTEP autolauncher (Mediterranean)"},
    {255, "Missing"},
};

// Code 7, all ones in 3 bits, has its own wording, so no code of this table yields the text
// "Missing". Codes 4 to 6 read as "Reserved".
constexpr CodeTableEntry e033003[] = {
    {0, "Data not suspect"},
    {1, "Data slightly suspect"},
    {2, "Data highly suspect"},
    {3, "Data considered unfit for use"},
    {7, "Quality information not given"},
};

// The numbers are labels, not a scale: 5 marks a modified value and 8 an interpolated one, so
// quality must not be judged by comparing codes with less-than or greater-than. Codes 6, 7 and 10
// to 14 read as "Reserved".
constexpr CodeTableEntry e033050[] = {
    {0, "Unqualified"},
    {1, "Correct value (all checks passed)"},
    {2, "Probably good but value inconsistent with statistics (differ from climatology)"},
    {3, "Probably bad (spike, gradient, etc., if other tests passed)"},
    {4, "Bad value, impossible value (out of scale, vertical instability, constant profile)"},
    {5, "Value modified during quality control"},
    {8, "Interpolated value"},
    {9, "Good for operational use; Caution; check literature for other uses"},
    {15, "Missing"},
};

// Codes 0 to 7 are all listed, so the unlisted rule of k048303 is met only from 8 up.
constexpr CodeTableEntry e048303[] = {
    {0, "Code Figure 0"}, {1, "Code Figure 1"}, {2, "Code Figure 2"}, {3, "Code Figure 3"},
    {4, "Code Figure 4"}, {5, "Code Figure 5"}, {6, "Code Figure 6"}, {7, "Missing"},
};

}  // namespace

using enum UnlistedMeaning;
using enum EntryRows;
// The values are matched to the CodeTable fields by position. Rows are Listed because the codes
// are sparse and run up to 1048575: row 1 gives 36001, row 49 gives 1048575 and row 50 is refused.
const CodeTable k001036{e001036, LeaveText, Listed, 50, true, NoPastEndCode};
// Unbounded with a past-end code: row 3 and all later rows give 255 and "Missing", so a loop over
// the rows has to stop by itself.
const CodeTable k002002{e002002, Missing, Listed, 4, false, 255};
// Row 8 is not refused: it gives code 8 and clears the text, because Empty overwrites where
// LeaveText would not.
const CodeTable k002030{e002030, Empty, ByCode, 8, false, NoPastEndCode};
const CodeTable k002031{e002031, LeaveText, ByCode, 32, true, NoPastEndCode};
const CodeTable k002032{e002032, LeaveText, ByCode, 4, true, NoPastEndCode};
const CodeTable k002038{e002038, LeaveText, ByCode, 16, true, NoPastEndCode};
// From here on unlisted codes read as "Reserved", so these arrays may have gaps without leaving
// old text behind.
const CodeTable k008041{e008041, Reserved, ByCode, 32, true, NoPastEndCode};
const CodeTable k008080{e008080, Reserved, ByCode, 64, true, NoPastEndCode};
// The row count covers the full range 0 to 1023, far more rows than there are entries; row 3, for
// example, gives code 3 and "Reserved".
const CodeTable k022067{e022067, Reserved, ByCode, 1024, true, NoPastEndCode};
// Not bounded: row 128 gives code 128 and "Reserved", whereas k022067 refuses its row 1024 and
// changes nothing.
const CodeTable k022068{e022068, Reserved, ByCode, 128, false, NoPastEndCode};
const CodeTable k022178{e022178, Reserved, ByCode, 256, true, NoPastEndCode};
const CodeTable k033003{e033003, Reserved, ByCode, 8, true, NoPastEndCode};
const CodeTable k033050{e033050, Reserved, ByCode, 16, true, NoPastEndCode};
// Also unbounded, so row 8 gives code 8 and "Reserved".
const CodeTable k048303{e048303, Reserved, ByCode, 8, false, NoPastEndCode};
}  // namespace code_tables
