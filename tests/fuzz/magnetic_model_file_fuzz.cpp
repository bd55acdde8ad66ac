// libFuzzer target for the geomagnetic model file reader: any bytes must scan, read their coefficient
// blocks and synthesise a field without a crash, undefined behaviour or a read outside the coefficient
// tables; a refused file is refused with the model's own error type.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include <unistd.h>

#include "geomag/geomag_synthesis.h"
#include "geomag/magnetic_field_error.h"
#include "geomag/magnetic_model_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CMagneticModelTable table;
  try {
    ReadModelTableFromText(text, "fuzz.cof", table);
  } catch (const CMagneticFieldError&) {
    return 0;
  }
  for (const CMagneticModelHeader& model : table.models) {
    CMagneticCoefficientSet set{};
    ReadModelCoefficientsFromText(text, true, model.position, model.degree, set);
    ReadModelCoefficientsFromText(text, false, model.position, model.svDegree, set);
  }
  // The computation reads its blocks from the file itself.
  static const std::string path = "/tmp/pelagon_fuzz_geomag_" + std::to_string(getpid()) + ".cof";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  const double years[] = {MagneticTableFirstYear(table), MagneticTableLastYear(table),
                          (MagneticTableFirstYear(table) + MagneticTableLastYear(table)) / 2.0};
  for (const double t : years) {
    try {
      const CMagneticVector v = ComputeMagneticField(path, table, t, 45.0, 7.0, 0.0, 2000);
      (void)std::isfinite(v.x + v.y + v.z);
    } catch (const CMagneticFieldError&) {
    }
  }
  return 0;
}
