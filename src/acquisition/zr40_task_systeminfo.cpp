#include "acquisition/zr40_task_systeminfo.h"

#include <cstdio>
#include <sstream>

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

CZR40SystemInfoTask::CZR40SystemInfoTask() : identity_(12, 0) {
  for (auto& block : blocks_) block.assign(32, 0);
}

std::int32_t CZR40SystemInfoTask::Number(std::size_t at) const {
  return static_cast<std::int32_t>(CombineWords(identity_[at], identity_[at + 1]));
}

double CZR40SystemInfoTask::GetBTOffset() const { return WordsToDouble(identity_[8], identity_[9]); }
double CZR40SystemInfoTask::GetBTScaleFactor() const { return WordsToDouble(identity_[10], identity_[11]); }

std::string CZR40SystemInfoTask::GetSerialNumberText() const {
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
    partNumber_ = WordsToText(blocks_[2]);
  }
}

namespace {
std::string General(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}
std::string Padded(std::int32_t value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*u", width, static_cast<unsigned>(value));
  return buffer;
}
}  // namespace

void CDezodorOystemInfoTask::OnEnded(CZR40TaskControl&) {
  if (Succeeded()) {
    CLog& log = unit_->GetLog();
    CZR40Information& info = unit_->GetInformation();
    info.SetPartNumber(GetPartNumber());
    info.SetSerialNumber(GetSerialNumber());
    info.SetZR60SerialNumber(GetZR60SerialNumber());
    info.SetManufactureYear(GetManufactureYear());
    info.SetManufactureMonth(GetManufactureMonth());
    info.SetManufactureDay(GetManufactureDay());
    info.SetBTOffset(GetBTOffset());
    info.SetBTScaleFactor(GetBTScaleFactor());
    info.SetDSPFirmwareVersion(GetDSPFirmwareVersion());
    const std::string model = GetModelName();
    const bool zr40 = model == "zr40";
    if (!info.GetPartNumber().empty()) log.Write(model + " part number = " + info.GetPartNumber());
    if (!zr40) log.Write(model + " serial number = " + info.GetZR60SerialNumber());
    log.Write(model + " board serial number = " + info.FormatSerialNumber());
    if (!info.GetFirmwareVersion().empty())
      log.Write(model + (zr40 ? " ethernet firmware version = " : " firmware version = ") +
                info.GetFirmwareVersion());
    log.Write(model + (zr40 ? " dsp firmware version = " : " firmware date = ") + info.GetDSPFirmwareVersion());
    log.Write(model + " bt offset = " + General(info.GetBTOffset()));
    log.Write(model + " bt scale factor = " + General(info.GetBTScaleFactor()));
    log.Write(model + " manufacture date (yyyy/mm/dd) = " + Padded(info.GetManufactureYear(), 4) + "/" +
              Padded(info.GetManufactureMonth(), 2) + "/" + Padded(info.GetManufactureDay(), 2));
    unit_->OnTaskFinished();
    unit_->OnIdentityRead();
  } else {
    unit_->OnIdentityReadFailed();
  }
  unit_->RefreshFrame();
}

void CDezodorOystemInfoTask::OnAborted() { unit_->OnIdentityReadFailed(); }
