/*
 * Hands out a fixed set of colour entries to data sets, takes them back, and stores their colours
 * under numbered keys. Colour and holder are independent: the palette methods and ReadFrom change
 * colours without touching who holds an entry, while assigning and releasing leave the colours
 * alone. An entry taken by name alone has no holder id, so it is given back through Release or
 * ReleaseAll.
 */
#include "displays/display_colors.h"

#include <cstdio>

#include "foundation/met_file_io.h"

namespace {

constexpr std::array<TColor, CFlightColors::kCount> kStandard = {
    0x800000, 0x000080, 0x808000, 0x004B96, 0x800080, 0x007FFF, 0xFF00FF, 0xFF0000, 0x0000FF,
    0x008000, 0x808000, 0x000000, 0x85458E, 0x4D4050, 0x662300, 0x5B72E2, 0x3B5E35, 0x5A78A0,
    0x4F4536, 0xFF008F, 0x698CFF, 0x5C5CCD, 0x6331DE, 0x514061, 0x808080};

constexpr std::array<TColor, CFlightColors::kCount> kLight = {
    0xFF8080, 0x8080FF, 0xC8C800, 0x0A85FF, 0xFF00FF, 0x4AA5FF, 0xFF80FF, 0xFF8080, 0x8080FF,
    0x00FF00, 0xFFFF00, 0x808080, 0xC798CD, 0x647891, 0xFF7C35, 0xA3B0EF, 0x98C191, 0xA3B4CB,
    0x7892A3, 0xC884FF, 0xB9C8FF, 0x6475C8, 0xB89FF0, 0xA895B9, 0xC8C8C8};

// The number is padded to two digits, so 7 gives "CPFLTCLR07"; these ten characters and the
// terminator fit the buffer.
std::string KeyOf(unsigned number) {
  char key[16];
  std::snprintf(key, sizeof key, "CPFLTCLR%02u", number);
  return key;
}

}  // namespace

void CFlightColors::SetStandardPalette() {
  for (unsigned i = 0; i < kCount; ++i) entries[i].SetColor(kStandard[i]);
}

void CFlightColors::SetLightPalette() {
  for (unsigned i = 0; i < kCount; ++i) entries[i].SetColor(kLight[i]);
}

void CFlightColors::SetAll(TColor value) {
  for (auto& entry : entries) entry.SetColor(value);
}

// A number past the end is ignored here, whereas GetEntry falls back to the last entry: 25 changes
// nothing, but GetEntry(25) returns entry 24.
void CFlightColors::SetColor(unsigned number, TColor value) {
  if (number < kCount) entries[number].SetColor(value);
}

TColor CFlightColors::Assign(const std::string& dataSetName) { return Assign(dataSetName, CFlightColor::kNoHolder); }

TColor CFlightColors::Assign(const std::string& dataSetName, int dataSetId) {
  for (auto& entry : entries) {
    if (entry.IsAssigned()) continue;
    entry.Assign(dataSetName, dataSetId);
    return entry.GetColor();
  }
  // Black is 0 too, so the result alone does not tell whether an entry was taken.
  return 0;
}

void CFlightColors::Release(const std::string& dataSetName) {
  for (auto& entry : entries) {
    if (entry.GetAssignedName() == dataSetName) {
      entry.Release();
      return;
    }
  }
}

void CFlightColors::ReleaseHolder(int dataSetId) {
  for (auto& entry : entries) {
    // Free entries carry kNoHolder as their id, so the id alone would also match entries nobody
    // holds.
    if (entry.IsAssigned() && entry.GetHolderId() == dataSetId) {
      entry.Release();
      return;
    }
  }
}

void CFlightColors::ReleaseAll() {
  for (auto& entry : entries) entry.Release();
}

void CFlightColors::WriteTo(std::ostream& stream) const {
  for (unsigned i = 0; i < kCount; ++i) MetFileIO::WriteElement<std::int32_t>(stream, entries[i].GetColor(), KeyOf(i));
}

void CFlightColors::ReadFrom(std::istream& stream) {
  std::array<std::int32_t, kCount> values;
  // Seeded with the present colours, so a key the reader does not fill writes back what the entry
  // already had.
  for (unsigned i = 0; i < kCount; ++i) values[i] = entries[i].GetColor();
  MetFileIO::CFileReader reader;
  for (unsigned i = 0; i < kCount; ++i) reader.AddElement<std::int32_t>(KeyOf(i), &values[i]);
  reader.Read(stream);
  for (unsigned i = 0; i < kCount; ++i) entries[i].SetColor(values[i]);
}
