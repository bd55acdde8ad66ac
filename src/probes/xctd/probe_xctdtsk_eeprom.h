#pragma once
#include <array>
#include <cstdint>
#include <string>

// The EEPROM contents an XCTD probe sends before its measurements: 42 rows of 12 characters ("?" until
// received) and eight analog readings (-1 until received). Character frames (bits 31-28 = 1000) carry four
// characters at 4 x address; analog frames (1011) one 12-bit reading of channel 0-7. The first value received
// for a place stays until Clear.
class CXCTDTSKEEPROMImage {
 public:
  static constexpr int kRows = 42;
  static constexpr int kColumns = 12;
  static constexpr char kCodeTable[] = "0123456789*+,-./";

  CXCTDTSKEEPROMImage() { Clear(); }

  void Clear();
  void AddFrame(std::uint32_t word);

  bool IsRowComplete(int row) const;
  bool HasSerialNumber() const;
  bool HasTerminalDepth() const;
  bool HasDepthCoefficients() const { return RowsComplete(4); }
  bool HasTemperatureCoefficients() const { return RowsComplete(8); }
  bool HasConductivityCoefficients() const { return RowsComplete(12); }
  // False only once at least 72 frames have come and the serial number, terminal depth and all twelve
  // coefficient rows are complete.
  bool IsIncomplete() const;

  std::string GetSerialNumber() const;
  double GetTerminalDepth() const;
  double GetDepthA() const { return GetCoefficient(7); }
  double GetDepthB() const { return GetCoefficient(6); }
  double GetDepthC() const { return GetCoefficient(5); }
  double GetDepthD() const { return GetCoefficient(4); }
  double GetTemperatureA() const { return GetCoefficient(11); }
  double GetTemperatureB() const { return GetCoefficient(10); }
  double GetTemperatureC() const { return GetCoefficient(9); }
  double GetTemperatureD() const { return GetCoefficient(8); }
  double GetConductivityA() const { return GetCoefficient(15); }
  double GetConductivityB() const { return GetCoefficient(14); }
  double GetConductivityC() const { return GetCoefficient(13); }
  double GetConductivityD() const { return GetCoefficient(12); }
  // The coefficient a row spells (±d.ddddddd±ee); the invalid value while the row is incomplete.
  double GetCoefficient(int row) const;
  std::int32_t GetAnalogValue(int channel) const;
  char GetCharacter(int row, int column) const { return characters[row * kColumns + column]; }
  std::int32_t GetFrameCount() const { return frameCount; }

  static int GetCharacterAddress(std::uint32_t word);
  static int GetAnalogChannel(std::uint32_t word);

 private:
  bool RowsComplete(int first) const;
  bool Complete(int first, int count) const;

  std::array<char, kRows * kColumns> characters;
  std::array<std::int32_t, 8> analog;
  std::int32_t frameCount;
};
