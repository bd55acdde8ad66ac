/*
 * Gives descriptors a default decoding, a one-line text dump and child lookup, and implements the
 * group that holds them. A group keeps one full list plus sublists of editable and configurable
 * members; Add fills them together and Clear empties them together. Lookups without a result
 * return null, or -1 for an index.
 */
#include "bufr/descriptor.h"

#include <algorithm>
#include <ios>
#include <string>

namespace {

// The dots replace the last characters, so the result never exceeds width: "Temperature" at width
// 8 becomes "Tempe...". Below width 3 a cut text is dots only.
std::string CutWithEllipsis(const std::string& text, std::size_t width) {
  if (text.size() <= width) return text;
  std::string cut = text.substr(0, width);
  for (std::size_t i = width >= 3 ? width - 3 : 0; i < width; ++i) cut[i] = '.';
  return cut;
}

// Longer text is written whole and pushes later columns right, so callers cut free text first.
void WritePadded(std::ostream& out, const std::string& text, std::size_t width) {
  out << text;
  for (std::size_t i = text.size(); i < width; ++i) out << ' ';
}
}  // namespace

void CDescriptor::Decode(CDescriptorBitImage& image) {
  const std::int32_t width = GetWidth();
  // A negative width would turn into a huge skip when cast to unsigned.
  image.SkipBits(width > 0 ? static_cast<std::uint32_t>(width) : 0u);
}

// Clamps level in the caller's variable too. Indent and name always fill 64 columns together:
// level 3 gives 6 + 58. Without the clamp, a level above 32 would wrap the unsigned name width.
// The fill and alignment settings stay on the stream afterwards.
void CDescriptor::WriteInfo(std::ostream& out, CDescriptorBitImage& scratch, std::uint32_t& level) const {
  if (level > 10) level = 10;
  out.fill(' ');
  out.setf(std::ios::left, std::ios::adjustfield);
  out << std::string(2 * level, ' ');
  const std::size_t nameWidth = 64 - 2 * level;
  WritePadded(out, CutWithEllipsis(GetName(), nameWidth), nameWidth);
  for (std::int32_t part : {GetF(), GetX(), GetY()}) {
    if (part == -1)
      out << "    ";
    else
      WritePadded(out, std::to_string(part), 4);
  }
  WritePadded(out, std::to_string(GetWidth()), 8);
  WritePadded(out, GetUnits(), 15);
  WritePadded(out, CutWithEllipsis(GetValueText(), 50), 50);
  // Scratch may hold earlier bits, which would otherwise appear in this line.
  scratch.Clear();
  Encode(scratch);
  std::string bits;
  scratch.AppendBitText(bits);
  out << CutWithEllipsis(bits, 500) << '\n';
}

// Counts both groups, while GetChildAt searches only the first, so this is not its position limit.
std::int32_t CDescriptor::GetChildCount() const {
  std::int32_t count = 0;
  if (const CDescriptorGroup* g = GetChildrenConst()) count += static_cast<std::int32_t>(g->GetCount());
  if (const CDescriptorGroup* g = GetSecondaryChildrenConst()) count += static_cast<std::int32_t>(g->GetCount());
  return count;
}

CDescriptorPtr CDescriptor::FindChildById(DescriptorId id) {
  CDescriptorGroup* g = GetChildren();
  return g ? g->FindById(id) : nullptr;
}

CDescriptorConstPtr CDescriptor::FindChildByIdConst(DescriptorId id) const {
  const CDescriptorGroup* g = GetChildrenConst();
  return g ? g->FindById(id) : nullptr;
}

CDescriptorPtr CDescriptor::GetChildAt(std::uint32_t position) {
  CDescriptorGroup* g = GetChildren();
  return g ? g->GetAt(position) : nullptr;
}

CDescriptorConstPtr CDescriptor::GetChildAtConst(std::uint32_t position) const {
  const CDescriptorGroup* g = GetChildrenConst();
  return g ? g->GetAt(position) : nullptr;
}

CDescriptorGroup::CDescriptorGroup(const CDescriptorGroup& other) { AddAll(other); }

CDescriptorGroup& CDescriptorGroup::Assign(const CDescriptorGroup& other) {
  Clear();
  AddAll(other);
  return *this;
}

void CDescriptorGroup::Clear() {
  for (List* list : {&editable_, &configurable_, &all_})
    std::for_each(list->begin(), list->end(), CDescriptorReleaseFunctor{});
  editable_.clear();
  configurable_.clear();
  all_.clear();
}

void CDescriptorGroup::AddAll(const CDescriptorGroup& other) {
  std::for_each(other.all_.begin(), other.all_.end(), CDescriptorAddCloneFunctor{*this});
}

// The sublists are chosen once, here; a later change of IsEditable or IsConfigurable does not move
// the descriptor. Null is returned without being stored.
CDescriptorPtr CDescriptorGroup::Add(CDescriptorPtr descriptor) {
  if (!descriptor) return descriptor;
  all_.push_back(descriptor);
  if (descriptor->IsEditable()) editable_.push_back(descriptor);
  if (descriptor->IsConfigurable()) configurable_.push_back(descriptor);
  return descriptor;
}

CDescriptorPtr CDescriptorGroup::FindByFXY(std::int32_t fxy) const {
  auto it = std::find_if(all_.begin(), all_.end(), CDescriptorFXYEqualsFunctor{fxy});
  return it == all_.end() ? nullptr : *it;
}

CDescriptorPtr CDescriptorGroup::FindById(DescriptorId id) const {
  auto it = std::find_if(all_.begin(), all_.end(), CDescriptorIdEqualsFunctor{id});
  return it == all_.end() ? nullptr : *it;
}

std::int32_t CDescriptorGroup::IndexOfId(DescriptorId id) const {
  auto it = std::find_if(all_.begin(), all_.end(), CDescriptorIdEqualsFunctor{id});
  return it == all_.end() ? -1 : static_cast<std::int32_t>(std::distance(all_.begin(), it));
}

CDescriptorPtr CDescriptorGroup::At(const List& list, std::uint32_t position) {
  // Advancing beyond the end would be undefined, so the position is checked first.
  if (position >= list.size()) return nullptr;
  auto it = list.begin();
  std::advance(it, position);
  return *it;
}

// Emits bits_ filler bits so that whatever follows keeps its bit position.
void CReservedDescriptor::Encode(CDescriptorBitImage& image) const {
  if (ones_)
    image.AppendOneBits(static_cast<std::uint32_t>(bits_));
  else
    image.AppendZeroBits(static_cast<std::uint32_t>(bits_));
}
