/*
 * Checks the behaviour descriptors share, whatever value they carry: ids, cloning, grouping,
 * encoding and the text listing. Groups are tested both as owners of filtered lists and as sources
 * of deep copies, where a clone keeps its id but not its identity. The listing tests compare whole
 * lines or column slices, with small helpers that render one descriptor and pad the expected text.
 * A bare sequence type, filled by the test itself, shows how a parent's width, bits, missing state
 * and listing follow from its children.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "bufr/descriptor.h"
#include "bufr/table_b.h"
#include "bufr/value_descriptors.h"

namespace {

// Takes the level by value because WriteInfo receives it by reference and may change it; the
// caller's number stays as it was.
std::string Line(const CDescriptor& d, std::uint32_t level) {
  std::ostringstream out;
  CDescriptorBitImage scratch;
  d.WriteInfo(out, scratch, level);
  return out.str();
}

// The text must not be longer than the width: the difference is unsigned and would wrap to a huge
// count.
std::string Pad(const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' '); }

// A sequence made of whatever the test puts into it.
struct TestSequence : CSequenceDescriptor {
  CDescriptorGroup group;
  std::int32_t GetFXY() const override { return 399999; }
  std::string GetName() const override { return "Test sequence"; }
  // The copy constructor copies the group too, which clones the children, so the new sequence
  // shares none of them.
  CDescriptorPtr Clone() const override { return std::make_shared<TestSequence>(*this); }
  CDescriptorGroup* GetChildren() override { return &group; }
  const CDescriptorGroup* GetChildrenConst() const override { return &group; }
};

TEST(Descriptor, SerialIdsCountUpAndClonesKeepThem) {
  auto first = std::make_shared<CFXY001011>();
  auto second = std::make_shared<CReservedDescriptor>(8, false);
  // Ids are compared with each other and not with fixed numbers, because the count depends on how
  // many descriptors were made before.
  EXPECT_EQ(second->GetId(), first->GetId() + 1);
  first->SetText("ABC");
  auto clone = std::static_pointer_cast<CFXY001011>(first->Clone());
  EXPECT_EQ(clone->GetId(), first->GetId());
  clone->SetText("XYZ");
  std::string text;
  first->GetText(text);
  EXPECT_EQ(text, "ABC") << "a clone is a copy of its own";
  auto third = std::make_shared<CReplicationDescriptor>(6, 0);
  EXPECT_EQ(third->GetId(), second->GetId() + 1) << "cloning takes no id";
}

TEST(Descriptor, GroupsKeepFilteredListsAndCopyDeeply) {
  CDescriptorGroup group;
  // A null is handed back and not stored: the count below is 4 after four real additions.
  EXPECT_EQ(group.Add(nullptr), nullptr);
  auto station = group.Add(std::make_shared<CFXY001011>());     // editable and configurable
  auto speed = group.Add(std::make_shared<CFXY001013>());       // editable only
  auto replication = group.Add(std::make_shared<CReplicationDescriptor>(6, 0));
  // The same object may be added twice and then counts twice in each list it belongs to. That
  // makes 3 editable entries (station, speed, station) and 2 configurable ones; the replication
  // descriptor is in neither list.
  group.Add(station);
  EXPECT_EQ(group.GetCount(), 4u);
  EXPECT_EQ(group.GetEditableCount(), 3u);
  EXPECT_EQ(group.GetConfigurableCount(), 2u);
  // With the station at 0 and 3, the first position is the answer.
  EXPECT_EQ(group.IndexOfId(station->GetId()), 0);
  EXPECT_EQ(group.IndexOfId(-5), -1);
  EXPECT_EQ(group.GetAt(4), nullptr);
  EXPECT_EQ(group.GetEditableAt(3), nullptr);
  EXPECT_EQ(group.FindByFXY(1), replication) << "every replication descriptor answers 1";
  EXPECT_EQ(group.FindByFXY(106000), nullptr);

  // Set before the copy is made, so the clone must carry the value over; the change to 3 further
  // down must then not reach back.
  std::static_pointer_cast<CFloatValueDescriptor>(speed)->SetValue(12.0);
  CDescriptorGroup copy(group);
  ASSERT_EQ(copy.GetCount(), 4u);
  EXPECT_NE(copy.GetAt(1), speed);
  EXPECT_EQ(copy.GetAt(1)->GetId(), speed->GetId());
  EXPECT_EQ(copy.GetAt(1)->GetValueText(), "12 (12)");
  std::static_pointer_cast<CFloatValueDescriptor>(copy.GetAt(1))->SetValue(3.0);
  EXPECT_EQ(speed->GetValueText(), "12 (12)");
  // The copy has filtered lists of its own, with the repeated station counted twice again.
  EXPECT_EQ(copy.GetConfigurableCount(), 2u);
  group.Clear();
  EXPECT_EQ(group.GetCount() + group.GetEditableCount() + group.GetConfigurableCount(), 0u);
  EXPECT_EQ(station->GetName(), "Ship or mobile land station identifier") << "a member held elsewhere lives on";
}

// Assigning clears the group, then adds clones of the other group's members: the former members and their
// filtered lists go, and the group holds the other's (the same ids, not the same objects).
TEST(Descriptor, AssigningClearsTheGroupThenTakesClonesOfTheOther) {
  CDescriptorGroup group;
  group.Add(std::make_shared<CFXY001013>());
  group.Add(std::make_shared<CReplicationDescriptor>(6, 0));
  group.Add(std::make_shared<CFXY001013>());
  CDescriptorGroup other;
  auto station = other.Add(std::make_shared<CFXY001011>());
  other.Add(std::make_shared<CReservedDescriptor>(3, true));
  EXPECT_EQ(&group.Assign(other), &group);
  ASSERT_EQ(group.GetCount(), 2u);
  EXPECT_NE(group.GetAt(0), station) << "clones, not the very members";
  EXPECT_EQ(group.GetAt(0)->GetId(), station->GetId());
  // Of the two clones only the station is editable and configurable; the reserved descriptor is in
  // neither list.
  EXPECT_EQ(group.GetEditableCount(), 1u);
  EXPECT_EQ(group.GetConfigurableCount(), 1u);
  EXPECT_EQ(other.GetCount(), 2u);
  // The clear comes before the other group is read: a group given itself is left empty.
  CDescriptorGroup& same = group;
  EXPECT_EQ(&group.Assign(same), &group);
  EXPECT_EQ(group.GetCount() + group.GetEditableCount() + group.GetConfigurableCount(), 0u);

  // Clones of the value-less descriptors keep the id and the numbers.
  CReservedDescriptor reserved(3, true);
  auto reservedClone = reserved.Clone();
  EXPECT_EQ(reservedClone->GetId(), reserved.GetId());
  EXPECT_EQ(reservedClone->GetWidth(), 3);
  CDescriptorBitImage image;
  // The encoded ones show that the clone kept the fill as well as the width.
  reservedClone->Encode(image);
  std::string bits;
  image.GetBitText(bits);
  EXPECT_EQ(bits, "111");
  CReplicationDescriptor replication(6, 0);
  auto replicationClone = replication.Clone();
  EXPECT_EQ(replicationClone->GetId(), replication.GetId());
  EXPECT_EQ(replicationClone->GetX(), 6);
  EXPECT_EQ(replicationClone->GetY(), 0);
}

TEST(Descriptor, ReservedAndReplicationDescriptors) {
  struct Case {
    std::int32_t bits;
    bool ones;
    std::string encoded;
  };
  for (const Case& c : {Case{8, false, "00000000"}, Case{3, true, "111"}, Case{0, true, ""}}) {
    CReservedDescriptor reserved(c.bits, c.ones);
    CDescriptorBitImage image;
    reserved.Encode(image);
    std::string bits;
    image.GetBitText(bits);
    EXPECT_EQ(bits, c.encoded);
  }
  CReservedDescriptor reserved(8, false);
  CDescriptorBitImage image;
  // Five bits are offered to a descriptor of eight.
  image.SetFromBitText("10101");
  reserved.Decode(image);
  EXPECT_EQ(image.GetReadPosition(), 5u) << "decoding never passes the end";

  CReplicationDescriptor replication(6, 0);
  // GetFXY gives 1 whatever X and Y are, so the real parts are checked next, packed into one
  // number: 1 * 1000000 + 6 * 1000 + 0 = 1006000.
  EXPECT_EQ(replication.GetFXY(), 1);
  EXPECT_EQ(replication.GetF() * 1000000 + replication.GetX() * 1000 + replication.GetY(), 1006000);
  CDescriptorBitImage empty;
  // A replication descriptor has no bits of its own: encoding adds none and decoding moves
  // nothing.
  replication.Encode(empty);
  replication.Decode(empty);
  EXPECT_EQ(empty.GetBitCount() + empty.GetReadPosition(), 0u);
}

TEST(Descriptor, ListingLinesHaveFixedColumns) {
  const std::string reserved = Line(CReservedDescriptor(8, false), 1);
  // The columns are the indented name (64), F, X and Y (4 each), the width in bits (8), a column
  // of 15 showing "(none)" here, and the value (50). The bits therefore start at 64 + 12 + 8 + 15
  // + 50 = 149. A reserved descriptor leaves the F, X and Y columns blank.
  EXPECT_EQ(reserved, "  " + Pad("Reserved", 62) + std::string(12, ' ') + Pad("8", 8) + Pad("(none)", 15) +
                          std::string(50, ' ') + "00000000\n");
  const std::string replication = Line(CReplicationDescriptor(6, 0), 0);
  EXPECT_EQ(replication,
            Pad("Replication", 64) + Pad("1", 4) + Pad("6", 4) + Pad("0", 4) + Pad("0", 8) + Pad("(none)", 15) +
                std::string(50, ' ') + "\n");

  CFXY001019 name;  // 256 bits, name and value cut
  name.SetText(std::string(32, 'N'));
  // Levels above 10 are brought down to 10, and the caller sees it. Each level indents by two
  // spaces, so 20 are used and 44 of the 64 remain for the name.
  std::uint32_t level = 12;
  std::ostringstream out;
  CDescriptorBitImage scratch;
  name.WriteInfo(out, scratch, level);
  EXPECT_EQ(level, 10u);
  const std::string line = out.str();
  EXPECT_EQ(line.substr(0, 20), std::string(20, ' '));
  EXPECT_EQ(line.substr(20, 44), Pad("Long station or site name", 44));
  EXPECT_EQ(line.substr(64, 12), "0   1   19  ");
  EXPECT_EQ(line.substr(99, 50), std::string(32, 'N') + std::string(18, ' '));
  // The first character, 'N', is 0x4E, or 01001110.
  EXPECT_EQ(line.substr(149, 8), "01001110");
  // 32 characters of 8 bits follow column 149, then the line break.
  EXPECT_EQ(line.size(), 149u + 256u + 1u);

  CFXY001036 agency;  // value text longer than 50 characters is cut with "..."
  agency.SetCode(840001);
  const std::string agencyLine = Line(agency, 0);
  const std::string full = "USA, NOAA Atlantic Oceanographic and Meteorological Laboratories (AOML)";
  EXPECT_EQ(agency.GetValueText(), full);
  // 47 characters and the three dots fill the 50 exactly, so the bits still start in their column.
  EXPECT_EQ(agencyLine.substr(99, 50), full.substr(0, 47) + "...");
}

TEST(Descriptor, SequencesWalkTheirChildrenInOrder) {
  TestSequence sequence;
  EXPECT_TRUE(sequence.IsMissing());
  EXPECT_EQ(sequence.GetValueText(), "Missing");
  auto month = std::make_shared<CFXY004002>();
  auto day = std::make_shared<CFXY004003>();
  auto inner = std::make_shared<TestSequence>();
  inner->group.Add(day);
  sequence.group.Add(month);
  sequence.group.Add(inner);
  // The group holds this very object, so a value set after adding it shows through the sequence.
  month->SetValue(12);
  EXPECT_EQ(SequenceValueText(sequence), "12 Missing");
  // One present value is enough for the sequence not to be missing. Its own text is then a fixed
  // word, and the children's texts come from SequenceValueText.
  EXPECT_EQ(sequence.GetValueText(), "(sequence)");
  EXPECT_EQ(sequence.GetWidth(), 10);
  CDescriptorBitImage image;
  sequence.Encode(image);
  std::string bits;
  image.GetBitText(bits);
  // Month takes 4 bits, 1100 for 12. Day takes 6, all ones because it is missing. Together they
  // make the width of 10.
  EXPECT_EQ(bits, "1100111111");
  sequence.Reset();
  EXPECT_TRUE(sequence.IsMissing());

  std::ostringstream out;
  CDescriptorBitImage scratch;
  std::uint32_t level = 0;
  sequence.WriteInfo(out, scratch, level);
  // The level is raised for the children and restored afterwards, so whatever is listed next keeps
  // its indentation.
  EXPECT_EQ(level, 0u);
  std::istringstream lines(out.str());
  std::string line;
  std::vector<std::string> names;
  while (std::getline(lines, line)) names.push_back(line.substr(0, 64));
  // One line each for the outer sequence, the month, the inner sequence and its day, with a parent
  // ahead of its children.
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], Pad("Test sequence", 64));
  EXPECT_EQ(names[1], "  " + Pad("Month", 62));
  EXPECT_EQ(names[2], "  " + Pad("Test sequence", 62));
  EXPECT_EQ(names[3], "    " + Pad("Day", 60));
}

}  // namespace
