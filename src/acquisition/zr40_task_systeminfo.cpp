/*
 * Fetches a unit's identity as 16-bit words and turns it into numbers, text, a model name and a
 * part number. Run does all the transport work and fills the identity words and four text blocks.
 * IdentifyModel then works from those blocks alone, and the number and text getters decode the
 * same storage each time they are called.
 */
#include "acquisition/zr40_task_systeminfo.h"

#include "acquisition/zr40.h"
#include "acquisition/zr40_dual_port_ram.h"
#include "acquisition/zr40_protocol.h"
#include "foundation/program_folders.h"

std::string WordsToText(const std::vector<std::uint16_t>& words) {
  std::string text;
  for (std::uint16_t word : words) {
    if (word == 0) break;
    text += static_cast<char>(word & 0xFF);
  }
  return text;
}

// Sized up front so that the getters can index identity_[0] to identity_[11] even when no read has
// taken place.
CZR40SystemInfoTask::CZR40SystemInfoTask() : identity_(12, 0) {
  for (auto& block : blocks_) block.assign(32, 0);
}

std::int32_t CZR40SystemInfoTask::Number(std::size_t at) const {
  return static_cast<std::int32_t>(CombineWords(identity_[at], identity_[at + 1]));
}

double CZR40SystemInfoTask::GetBTOffset() const { return WordsToDouble(identity_[8], identity_[9]); }
double CZR40SystemInfoTask::GetBTScaleFactor() const { return WordsToDouble(identity_[10], identity_[11]); }

std::string CZR40SystemInfoTask::GetSerialNumberText() const {
  // The unsigned cast keeps a minus sign out of the digits. 1234 becomes "001234", while 1234567
  // is left at seven digits.
  std::string digits = std::to_string(static_cast<std::uint32_t>(GetSerialNumber()));
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  return digits;
}

void CZR40SystemInfoTask::Run(CZR40TaskControl& control, CZR40Transport& transport) {
  WithTaskErrors(*this, [&] {
    ResetDSP(control, transport);
    if (control.IsEnding(*this)) ThrowTaskIsEnding(*this);
    CDualPortRAMTask memory(*this);
    memory.ReadRingPointers(transport);
    const auto ring = static_cast<std::uint16_t>(memory.GetRingStart());
    memory.ReadWords(transport, ring, identity_);
    for (std::size_t i = 0; i < 4; ++i)
      memory.ReadWords(transport, static_cast<std::uint16_t>(ring + 100 * (i + 1)), blocks_[i]);
    succeeded_ = true;
  });
  WithTaskErrors(*this, [&] { IdentifyModel(); });
}

void CZR40SystemInfoTask::IdentifyModel() {
  const std::string family = WordsToText(blocks_[1]);
  const std::string edition = GetProgramTitle();
  const bool otherEdition = edition == "Dezodoro" || edition == "Rodozozaz";
  if (family == "806549") {
    modelName_ = "zrr60";
    partNumber_ = otherEdition ? "806488-3" : "806452-3";
  } else if (family == "806536") {
    modelName_ = "zrc60";
    partNumber_ = otherEdition ? "806521-3" : "806497-3";
  } else {
    // modelName_ keeps its initial "zr40" here, and the part number is the unit's own text instead
    // of a constant.
    partNumber_ = WordsToText(blocks_[2]);
  }
}
