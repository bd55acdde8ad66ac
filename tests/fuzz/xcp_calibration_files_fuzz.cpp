// libFuzzer target for the XCP calibration readers: the probe's factory file, the older unit's XCP.CAL and
// the calibration's settings run. Any bytes must read without a crash or undefined behaviour; a refused
// file changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "probes/xcp/probe_xcp_calibration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const CXCPCalibration fresh;
  CXCPCalibration factory;
  if (!factory.ReadFactoryText(text) && !(factory == fresh)) std::abort();
  CXCPCalibration older;
  if (!older.ReadZR12aCalibrationText(text) && !(older == fresh)) std::abort();
  CXCPCalibration settings;
  std::istringstream run(text, std::ios::binary);
  settings.Read(run);
  return 0;
}
