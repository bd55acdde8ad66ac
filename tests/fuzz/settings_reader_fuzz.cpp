// libFuzzer target for the settings-file reader: any bytes must read without a crash, a leak, undefined
// behaviour or an allocation beyond the input's size; Read must hand the stream back where it started; what
// was read must write and read back to the same values; and the record check must take what the writers
// write (unless a text of it looks like a record itself) and never fault on any bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <list>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/font.h"
#include "foundation/met_file_io.h"

namespace {

using namespace MetFileIO;

enum class EKind : int { A = 0, B = 1 };

struct Settings {
  std::string name;
  std::int32_t number = 0;
  unsigned int unsignedNumber = 0;
  unsigned long longNumber = 0;
  bool flag = false;
  char letter = 0;
  unsigned char byte = 0;
  double value = 0;
  double optional = 1.0;
  EKind kind = EKind::A;
  std::vector<std::string> texts;
  std::deque<double> values;
  CFont font;

  void Register(CFileReader& reader) {
    reader.AddElement<std::string>("SYSELMNTNM", &name);
    reader.AddElement<std::int32_t>("FONT_SIZE_", &number);
    reader.AddElement<unsigned int>("UNSIGNED__", &unsignedNumber);
    reader.AddElement<unsigned long>("ULONG_____", &longNumber);
    reader.AddElement<bool>("FLAG______", &flag);
    reader.AddElement<char>("LETTER____", &letter);
    reader.AddElement<unsigned char>("BYTE______", &byte);
    reader.AddElement<double>("VALUE_____", &value);
    reader.AddElement(std::make_unique<CFileElementDouble>("OPTIONAL__", &optional));
    reader.AddElement<EKind>("KIND______", &kind);
    reader.AddElement(std::make_unique<CFileElementStringList>("TEXTS_____", &texts));
    reader.AddElement(std::make_unique<CFileElementContainer<std::deque<double>>>("VALUES____", &values));
    reader.AddElement(std::make_unique<CFileElementInformation<CFont>>(CFont::GetElementKey(), &font));
  }

  void WriteTo(std::ostream& out) const {
    WriteElement<std::string>(out, name, "SYSELMNTNM");
    WriteElement<std::int32_t>(out, number, "FONT_SIZE_");
    WriteElement<unsigned int>(out, unsignedNumber, "UNSIGNED__");
    WriteElement<unsigned long>(out, longNumber, "ULONG_____");
    WriteElement<bool>(out, flag, "FLAG______");
    WriteElement<char>(out, letter, "LETTER____");
    WriteElement<unsigned char>(out, byte, "BYTE______");
    WriteElement<double>(out, value, "VALUE_____");
    WriteDoubleElement(out, optional, "OPTIONAL__");
    WriteElement<EKind>(out, kind, "KIND______");
    WriteElementList(out, texts, "TEXTS_____");
    WriteElementContainer(out, values, "VALUES____");
    WriteElementInformation(out, font, CFont::GetElementKey());
  }

  bool SameAs(const Settings& o) const {
    return name == o.name && number == o.number && unsignedNumber == o.unsignedNumber &&
           longNumber == o.longNumber && flag == o.flag && letter == o.letter && byte == o.byte &&
           std::memcmp(&value, &o.value, sizeof value) == 0 && std::memcmp(&optional, &o.optional, 8) == 0 &&
           kind == o.kind && texts == o.texts &&
           values.size() == o.values.size() && font == o.font;
  }
};

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  Settings read;
  {
    CFileReader reader;
    read.Register(reader);
    std::istringstream in(bytes, std::ios::binary);
    reader.Read(in);
    Check(in.good() && in.tellg() == std::streampos(0));
  }
  {
    // The record loop alone.
    Settings scanned;
    CFileReader reader;
    scanned.Register(reader);
    std::istringstream in(bytes, std::ios::binary);
    ReadElements(in, reader);
    Check(in.eof() && in.fail());
  }

  std::string reason;
  if (!CheckRecords(bytes, reason)) Check(!reason.empty());

  // What was read writes and reads back unchanged.
  std::ostringstream out(std::ios::binary);
  read.WriteTo(out);
  bool tagInText = read.name.find(RecordTag) != std::string::npos ||
                   read.font.GetName().find(RecordTag) != std::string::npos;
  for (const std::string& text : read.texts) tagInText = tagInText || text.find(RecordTag) != std::string::npos;
  std::string doubles;
  for (const double v : read.values) doubles.append(reinterpret_cast<const char*>(&v), sizeof v);
  tagInText = tagInText || doubles.find('<') != std::string::npos;
  Check(CheckRecords(out.str(), reason) || tagInText);
  Settings again;
  again.optional = read.optional;  // a no-value double is not written, so the target keeps its default
  CFileReader reader;
  again.Register(reader);
  std::istringstream in(out.str(), std::ios::binary);
  reader.Read(in);
  Check(again.SameAs(read));
  for (std::size_t i = 0; i < read.values.size(); ++i)
    Check(std::memcmp(&read.values[i], &again.values[i], sizeof(double)) == 0);
  return 0;
}
