// libFuzzer target for the date, time and position parsers of stored drop files: any text must parse or be
// refused without a crash or undefined behaviour, and what is accepted must lie in range.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dropfiles/probe_drop_file_pelagon.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::uint32_t a = 0, b = 0, c = 0;
  if (ParseDateText(text, a, b, c) && (b < 1 || b > 12 || c < 1 || c > 31 || a < 100 || a > 2050)) std::abort();
  if (ParseDateTextYearFirst(text, a, b, c) && (b < 1 || b > 12 || c < 1 || c > 31)) std::abort();
  if (ParseTimeText(text, a, b, c) && (a > 23 || b > 59 || c > 59)) std::abort();
  double degrees = 0.0;
  if (ParseLatLonText(text, degrees) && !(std::fabs(degrees) <= 181.0)) std::abort();
  double value = 0.0;
  if (ReadLeadingNumber(text.data(), text.data() + text.size(), value) > text.size()) std::abort();
  return 0;
}
