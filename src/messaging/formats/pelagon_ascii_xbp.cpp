/*
 * Chooses which records of an XBP drop become text lines and hands their indexes to the session,
 * which words them. For display, Update fills a cached list of inflection points once, and
 * WriteDisplayLine takes its index as a record number or as a position in that list, by the
 * display mode. Saving leaves the cache alone: SaveToFile selects or walks the records afresh by
 * the save mode, so a file need not match the display.
 */
#include "messaging/formats/pelagon_ascii_xbp.h"

#include <memory>

#include "dataset/data_set.h"
#include "dataset/data_wrapper.h"
#include "messaging/basictext_helper.h"
#include "messaging/formats/pelagon_ascii.h"
#include "messaging/formats/pelagon_ascii_session.h"

void CPelagonASCIIXBPHelper::Reset() {
  computed = false;
  points.clear();
}

void CPelagonASCIIXBPHelper::Update() {
  // The reduced display needs no points; leaving computed false there lets a later change of mode
  // still compute them.
  if (service.IsXBPDisplayReducedByTen() || computed) return;
  std::vector<std::uint32_t> list;
  if (!ComputeInflectionPoints(list)) return;
  points = std::move(list);
  computed = true;
}

void CPelagonASCIIXBPHelper::WriteDisplayLine(CBasicTextHelper& helper, std::uint32_t index) {
  if (service.IsXBPDisplayReducedByTen())
    session.WriteReducedLine(helper, index);
  else
    WriteInflectionPointLine(helper, index);
}

// The index is a position in points, not a record number: with points {3, 14, 90}, index 1 writes
// record 14. A position past the end writes nothing, as before Update has filled the list.
void CPelagonASCIIXBPHelper::WriteInflectionPointLine(CBasicTextHelper& helper, std::uint32_t index) {
  if (points.size() > index) session.WriteReducedLine(helper, points[index]);
}

bool CPelagonASCIIXBPHelper::ComputeInflectionPoints(std::vector<std::uint32_t>& list) {
  int launch = -1, last = -1;
  // Both indexes are only tested for being known; the range selected below comes from the reduced
  // columns' own records.
  dataSet.GetAttributeInt(ProfileAttributes::kLaunchIndex, &launch);
  if (launch == -1) return false;
  dataSet.GetAttributeInt(ProfileAttributes::kLastDataIndex, &last);
  if (last == -1) return false;
  std::unique_ptr<CDataWrapper> time(dataSet.NewDataWrapper(ProfileChannels::kXBPReducedDropTime));
  std::unique_ptr<CDataWrapper> deceleration(dataSet.NewDataWrapper(ProfileChannels::kXBPReducedDeceleration));
  if (!time || !deceleration) return false;
  std::vector<unsigned> levels;
  levels.reserve(kMaximumPoints);
  const unsigned count = deceleration->GetRecordCount();
  // Records before the launch have no drop time: a selection from record 0 would take a level with no
  // time and, its time missing, split nothing (the two ends alone), so it starts at the first timed record.
  unsigned first = 0;
  for (double t = time->GetValueAt(first); first < count && time->IsMissing(&t); t = time->GetValueAt(++first)) {
  }
  // The test also keeps count - 1 from wrapping on an empty column. With no timed record the list
  // comes back empty and the result is still true.
  if (first < count) deceleration->SelectLevels(time.get(), levels, first, count - 1, kMaximumPoints, kTolerance);
  list.assign(levels.begin(), levels.end());
  return true;
}

std::uint32_t CPelagonASCIIXBPHelper::GetDecelerationPointCount() {
  CDataWrapper* column = dataSet.GetDataWrapper(ProfileChannels::kXBPReducedDeceleration);
  return column ? column->GetRecordCount() : 0;
}

void CPelagonASCIIXBPHelper::SaveToFile(std::ostream& stream) {
  CBasicTextFileHelper helper(dataSet, service, stream);
  switch (service.GetXBPSaveMode()) {
    case 1:
      SaveReducedByTen(helper);
      break;
    case 2:
      SaveComplete(helper);
      break;
    default:
      SaveInflectionPoints(helper);
      break;
  }
}

void CPelagonASCIIXBPHelper::SaveInflectionPoints(CBasicTextHelper& helper) {
  session.WriteXBPHeader(helper, service.GetXBPSaveMode());
  std::vector<std::uint32_t> list;
  // A false result leaves the list empty, so the file then holds the header alone.
  ComputeInflectionPoints(list);
  for (std::uint32_t index : list) session.WriteReducedLine(helper, index);
}

void CPelagonASCIIXBPHelper::SaveReducedByTen(CBasicTextHelper& helper) {
  session.WriteXBPHeader(helper, service.GetXBPSaveMode());
  if (CDataWrapper* column = dataSet.GetDataWrapper(ProfileChannels::kXBPReducedDropTime))
    for (unsigned i = 0; i < column->GetRecordCount(); ++i) session.WriteReducedLine(helper, i);
}

void CPelagonASCIIXBPHelper::SaveComplete(CBasicTextHelper& helper) {
  session.WriteXBPHeader(helper, service.GetXBPSaveMode());
  if (CDataWrapper* column = dataSet.GetDataWrapper(ProfileChannels::kDropTime))
    for (unsigned i = 0; i < column->GetRecordCount(); ++i) session.WriteCompleteLine(helper, i);
}
