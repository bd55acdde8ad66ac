/*
 * Formats the serial number, judges the age of the DSP firmware from its version text, and stores
 * and restores the fields as named records. WriteTo and ReadFrom must use the same name and type
 * for a field: a name changed in one alone would leave that field unread.
 */
#include "acquisition/zr40_information.h"

#include <algorithm>
#include <sstream>

#include "foundation/met_file_io.h"

std::string CZR40Information::FormatSerialNumber() const {
  if (!HasSerialNumber()) return {};
  std::string digits = std::to_string(serialNumber_);
  // 1234 becomes 001234; a number of seven digits is kept whole.
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  return digits;
}

bool CZR40Information::IsFirmwareCurrent() const {
  if (dspFirmwareVersion_.empty()) return false;
  std::string text = dspFirmwareVersion_;
  // "March 5, 2015" is then read as the three items March, 5 and 2015; text after the year is not
  // looked at.
  std::replace(text.begin(), text.end(), ',', ' ');
  std::istringstream stream(text);
  std::string month;
  int day = 0;
  int year = 0;
  stream >> month;
  // A failed extraction makes the next one fail as well, so a day that is no number also leaves
  // the year at 0, and the text is refused below.
  if (!(stream >> day)) day = 0;
  if (!(stream >> year)) year = 0;
  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  // The match is exact, so neither "Mar" nor "march" is accepted.
  if (std::none_of(std::begin(kMonths), std::end(kMonths), [&](const char* name) { return month == name; }))
    return false;
  if (day < 1 || day > 31) return false;
  return year >= 2014 && year <= 3000;
}

void CZR40Information::WriteTo(std::ostream& stream) const {
  using MetFileIO::WriteElement;
  WriteElement<std::string>(stream, partNumber_, "ZR60INFOPN");
  WriteElement<std::string>(stream, zr60SerialNumber_, "ZR60INFOSN");
  WriteElement<std::int32_t>(stream, serialNumber_, "ZR40INFOSN");
  WriteElement<std::int32_t>(stream, year_, "ZR40INFOYR");
  WriteElement<std::int32_t>(stream, month_, "ZR40INFOMN");
  WriteElement<std::int32_t>(stream, day_, "ZR40INFODY");
  WriteElement<double>(stream, btOffset_, "ZR40INFOBO");
  WriteElement<double>(stream, btScaleFactor_, "ZR40INFOBS");
  WriteElement<double>(stream, lrValue_, "ZR40INFOLR");
  WriteElement<std::string>(stream, firmwareVersion_, "ZR40INFOFV");
  WriteElement<std::string>(stream, dspFirmwareVersion_, "ZR40INFODV");
  WriteElement<std::string>(stream, mfText_, "ZR40INFOMF");
}

void CZR40Information::ReadFrom(std::istream& stream) {
  // The reader is given the addresses of the fields first and the stream last, so a new field has
  // to be added before Read.
  MetFileIO::CFileReader reader;
  reader.AddElement<std::string>("ZR60INFOPN", &partNumber_);
  reader.AddElement<std::string>("ZR60INFOSN", &zr60SerialNumber_);
  reader.AddElement<std::int32_t>("ZR40INFOSN", &serialNumber_);
  reader.AddElement<std::int32_t>("ZR40INFOYR", &year_);
  reader.AddElement<std::int32_t>("ZR40INFOMN", &month_);
  reader.AddElement<std::int32_t>("ZR40INFODY", &day_);
  reader.AddElement<double>("ZR40INFOBO", &btOffset_);
  reader.AddElement<double>("ZR40INFOBS", &btScaleFactor_);
  reader.AddElement<double>("ZR40INFOLR", &lrValue_);
  reader.AddElement<std::string>("ZR40INFOFV", &firmwareVersion_);
  reader.AddElement<std::string>("ZR40INFODV", &dspFirmwareVersion_);
  reader.AddElement<std::string>("ZR40INFOMF", &mfText_);
  reader.Read(stream);
}
