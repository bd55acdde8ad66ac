// libFuzzer target for the ".bufr" message file reader: any bytes must be read or refused without a crash, a
// leak, undefined behaviour or a read past the input. A refused file leaves the message it was given as it
// was; a read one fills the value store within its limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bufr/wmobufr_message.h"
#include "bufr/wmobufr_message_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CWMOBUFRMessage message;
  BuildWMOBUFRXBTMessage(message);
  const std::vector<std::uint8_t> before = message.EncodeOctets();
  CWMOBUFRXBTFile file;
  if (!file.ReadBytes(data, size, message.GetDescriptors())) {
    if (message.EncodeOctets() != before) std::abort();
    if (file.GetPointCountValue() != 0) std::abort();
    return 0;
  }
  if (file.GetPointCountValue() > CWMOBUFRMessageFile::kMaximumPoints) std::abort();
  const double latitude = file.GetLatitudeValue();
  if (!(latitude == CWMOBUFRMessageFile::NotGivenReal() || (latitude >= -90.0 && latitude <= 90.0))) std::abort();
  for (std::uint32_t i = 0; i < file.GetPointCountValue(); ++i) (void)file.GetTemperatureValue(i);
  // What was read encodes again to a whole message.
  if (message.EncodeOctets().size() < 8) std::abort();
  return 0;
}
