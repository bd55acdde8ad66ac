/*
 * Hands a finished identity read over to the unit. On success the values go into the unit's
 * information first, the log lines are then built mostly from that information, and the unit is
 * notified last. A failed read reports only the failure, and both outcomes refresh the frame.
 */
#include "acquisition/zr40_task_systeminfo_pelagon.h"

#include <cstdio>
#include <sstream>

#include "acquisition/zr40.h"

namespace {
// Default stream formatting keeps six significant digits, so 0.123456789 is logged as 0.123457.
std::string General(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}
// The width is a minimum: 3 at width 2 gives "03", and a longer number is not cut.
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
    // "zr40" is the name left when the family number matched neither known one. It selects the
    // labels: the same DSP text is logged as a version here and as a firmware date for the other
    // models.
    const bool zr40 = model == "zr40";
    if (!info.GetPartNumber().empty()) log.Write(model + " part number = " + info.GetPartNumber());
    if (!zr40) log.Write(model + " serial number = " + info.GetZR60SerialNumber());
    log.Write(model + " board serial number = " + info.FormatSerialNumber());
    // The firmware version is not among the values set above, so this line appears only if the
    // information already holds one.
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
