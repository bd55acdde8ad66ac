#pragma once
#include <array>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "displays/display_canvas.h"

// One per-launch entry of a profile: a colour (or a line-style number) and the data set that holds it.
class CFlightColor {
 public:
  TColor GetColor() const { return value; }
  void SetColor(TColor color) { value = color; }
  void Assign(const std::string& dataSetName, int dataSetId = kNoHolder) {
    name = dataSetName;
    holderId = dataSetId;
    inUse = true;
  }
  void Release() {
    name.clear();
    holderId = kNoHolder;
    inUse = false;
  }
  bool IsAssigned() const { return inUse; }
  std::string GetAssignedName() const { return name; }
  int GetHolderId() const { return holderId; }

  static constexpr int kNoHolder = -1;

 private:
  bool inUse = false;
  TColor value = 0;
  std::string name;
  int holderId = kNoHolder;
};

// The 25 per-launch entries of a profile. A data set that joins takes the lowest free entry and gives it
// back when it leaves. Only the values are stored ("CPFLTCLR00" to "CPFLTCLR24", 4 bytes each).
class CFlightColors {
 public:
  static constexpr unsigned kCount = 25;

  CFlightColors() { SetStandardPalette(); }

  unsigned GetCount() const { return kCount; }
  CFlightColor& GetEntry(unsigned number) { return entries[number < kCount ? number : kCount - 1]; }
  const CFlightColor& GetEntry(unsigned number) const { return entries[number < kCount ? number : kCount - 1]; }
  CFlightColor& GetFirst() { return entries[0]; }
  const CFlightColor& GetFirst() const { return entries[0]; }

  void SetStandardPalette();
  void SetLightPalette();
  void SetAll(TColor value);
  void SetColor(unsigned number, TColor value);

  // The lowest free entry's value; 0 (and nothing held) when all are taken.
  TColor Assign(const std::string& dataSetName);
  // The same, with the entry noted under the data set's run-time id, so that two data sets of one name
  // each give back exactly their own entry.
  TColor Assign(const std::string& dataSetName, int dataSetId);
  void Release(const std::string& dataSetName);
  void ReleaseHolder(int dataSetId);
  void ReleaseAll();

  void WriteTo(std::ostream& stream) const;
  void ReadFrom(std::istream& stream);

 private:
  std::array<CFlightColor, kCount> entries;
};
