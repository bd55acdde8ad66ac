/*
 * Builds the descriptor lists of both message types through one routine that branches on the type.
 * The order of the calls is the layout of the message: adding, dropping or swapping an entry
 * shifts the fields after it. Descriptors are appended, so a group that already holds some keeps
 * them in front.
 */
#include "seas2000/seas2000_binary_message.h"

#include <memory>

#include "bufr/descriptor.h"
#include "bufr/seas2000_descriptors.h"
#include "bufr/table_b.h"

namespace {

template <class T, class... Args>
void Add(CDescriptorGroup& group, Args&&... args) {
  group.Add(std::make_shared<T>(std::forward<Args>(args)...));
}

// Point k's time is k successive additions of 0.1 s, as the readers of these messages compute it.
void AddTemperatures(CDescriptorGroup& group) {
  double time = 0.0;
  // The times run from 0.0 to about 157.8 s, the last after 1578 additions.
  for (std::uint32_t k = 0; k < SEAS2000Binary::kTemperatureCount; ++k) {
    Add<CFXY022042>(group, time);
    time += 0.1;
  }
}

void Build(CDescriptorGroup& group, int type) {
  Add<CFXY001011>(group);
  Add<CFXY048211>(group);
  // Entries that depend on the type come only after this one, so the field starts at bit 78 in
  // both lists and can be read before a list is chosen.
  Add<CFXY048216>(group, static_cast<std::uint64_t>(type));
  Add<CFXY005001>(group);
  Add<CFXY006001>(group);
  if (type == 2) {
    Add<CFXY001080SEAS2000>(group);
    Add<CFXY005036>(group);
    Add<CFXY048304>(group);
  }
  Add<CFXY004001>(group);
  Add<CFXY004002>(group);
  Add<CFXY004003>(group);
  Add<CFXY004004>(group);
  Add<CFXY004005>(group);
  Add<CFXY001200>(group);
  Add<CFXY001201>(group);
  Add<CFXY048302>(group);
  Add<CFXY048201>(group);
  // The wider serial number accounts for 4 of the 110 bits by which type 2 is longer (19679 -
  // 19569); the six added fields take the other 106.
  if (type == 1)
    Add<CFXY048300_20Bits>(group);
  else
    Add<CFXY048300_24Bits>(group);
  Add<CFXY048303>(group);
  Add<CFXY033003>(group);
  if (type == 2) {
    Add<CFXY048305>(group);
    Add<CFXY001012>(group);
    Add<CFXY001013SEAS2000>(group);
  }
  Add<CFXY022067>(group);
  Add<CFXY022068>(group);
  Add<CFXY002002>(group);
  Add<CFXY011001>(group);
  Add<CFXY011002>(group);
  Add<CFXY012004>(group);
  Add<CFXY002030>(group);
  Add<CFXY022004>(group);
  Add<CFXY022031>(group);
  Add<CFXY022063>(group);
  Add<CFXY100000>(group);
  Add<CFXY031200>(group);
  AddTemperatures(group);
}

}  // namespace

void BuildSEAS2000BinaryType1Message(CDescriptorGroup& group) { Build(group, 1); }
void BuildSEAS2000BinaryType2Message(CDescriptorGroup& group) { Build(group, 2); }
