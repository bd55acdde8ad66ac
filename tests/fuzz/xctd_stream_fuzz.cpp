// The probe's bit stream as the unit delivers it: any bytes, read as 32-bit words, through the frame
// synchroniser and into the EEPROM image, which then decodes every field.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "probes/xctd/probe_xctdtsk_eeprom.h"
#include "probes/xctd/probe_xctdtsk_frame_sync.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CXCTDTSKFrameSyncEmptyDebugger debugger;
  CXCTDTSKFrameSync sync(&debugger);
  CXCTDTSKEEPROMImage synchronised, whole;
  if (size > 0 && (data[0] & 1)) sync.EnableContinuityCheck();
  for (std::size_t at = 0; at + 4 <= size; at += 4) {
    std::uint32_t word;
    std::memcpy(&word, data + at, 4);
    sync.AddWord(word);
    synchronised.AddFrame(sync.TakeFrame());
    whole.AddFrame(word);
  }
  for (const CXCTDTSKEEPROMImage* image : {&synchronised, &whole}) {
    (void)image->IsIncomplete();
    (void)image->GetSerialNumber();
    (void)image->GetTerminalDepth();
    for (int row = 0; row < CXCTDTSKEEPROMImage::kRows; ++row) (void)image->GetCoefficient(row);
    for (int channel = -1; channel <= 8; ++channel) (void)image->GetAnalogValue(channel);
  }
  return 0;
}
