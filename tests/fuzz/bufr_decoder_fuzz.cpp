// libFuzzer target for the BUFR message decoder: any bytes must decode or be refused without a crash, a leak,
// undefined behaviour or a read past the input; what is accepted must encode again in exactly the bits its
// descriptors' widths announce.
// The descriptors are also decoded straight from the bytes, without the message's checks.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "bufr/message_decoder.h"
#include "bufr/profile_sequence.h"
#include "bufr/sections.h"
#include "bufr/table_d.h"

namespace {

// A data source that takes everything it is given.
struct Sink : CDescriptorDataSource {
  std::uint32_t points = 0;
  void SetPointCount(std::uint32_t n) override { points = n; }
};

void Exercise(const CDescriptorGroup& group) {
  Sink sink;
  for (const CDescriptorPtr& member : group) {
    member->PushValue(sink);
    std::ostringstream listing;
    CDescriptorBitImage scratch;
    std::uint32_t level = 0;
    member->WriteInfo(listing, scratch, level);
    (void)member->GetValueText();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    CWMOBUFRSection1 section1;
    CDescriptorGroup dataGroup;
    dataGroup.Add(std::make_shared<CFXY315004>());
    std::string error;
    if (DecodeBUFRMessage(data, size, section1, dataGroup, error)) {
      Exercise(dataGroup);
      CDescriptorBitImage image;
      for (const CDescriptorPtr& member : dataGroup) member->Encode(image);
      std::int64_t width = 0;
      for (const CDescriptorPtr& member : dataGroup) width += member->GetWidth();
      if (static_cast<std::int64_t>(image.GetBitCount()) != width) __builtin_trap();
    } else if (error.empty()) {
      __builtin_trap();  // a refusal always says why
    }
  }
  {
    CFXY315004 xbt;
    CDescriptorBitImage image;
    image.SetBytesFromBuffer(data, size);
    xbt.Decode(image);
    if (image.GetReadPosition() > image.GetBitCount()) __builtin_trap();
    CDescriptorGroup group;
    group.Add(xbt.Clone());
    Exercise(group);
  }
  return 0;
}
