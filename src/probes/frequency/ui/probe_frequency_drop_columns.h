#pragma once
#include <cstddef>
#include <deque>

#include <QString>

#include "probes/ui/probe_drop_frame.h"

// What the tables of both frequency-coded families' drop views share over the drop's records: the record
// count, the newest finished record, and the cells and headings of the columns every such record has
// (acquisition and drop time, depth by the coefficients in use, frequency, input and signal power). A value
// the record lacks shows the view's missing-value text; drop time and depth stay missing before the launch.
template <class Record>
class CFrequencyDropColumnsBase {
 public:
  int GetRecordCount() const { return static_cast<int>(records.size()); }
  const Record* GetNewestRecord() const { return records.empty() ? nullptr : &records.back(); }
  QString GetDepthCell(const Record& r) const {
    if (!r.HasDropIndex()) return frame.missingText;
    return Missing(r.GetDepthCustom(), frame.FormatDepthCell(r.GetDepthCustom()));
  }

 protected:
  enum class Shared { AcquisitionTime, DropTime, Depth, Frequency, InputPower, SignalPower };

  CFrequencyDropColumnsBase(TProbeDropFrame& frame, const std::deque<Record>& records)
      : frame(frame), records(records) {}

  // The record of a table row; null past the records.
  const Record* GetRow(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= records.size()) return nullptr;
    return &records[static_cast<std::size_t>(row)];
  }
  QString Missing(double value, const QString& text) const { return Record::IsInvalid(value) ? frame.missingText : text; }
  QString GetHeading(Shared column) const {
    switch (column) {
      case Shared::AcquisitionTime: return frame.GetAcquisitionTimeHeading();
      case Shared::DropTime: return frame.GetDropTimeHeading();
      case Shared::Depth: return frame.GetDepthHeading();
      case Shared::Frequency: return frame.GetFrequencyHeading();
      case Shared::InputPower: return frame.GetInputPowerHeading();
      case Shared::SignalPower: return frame.GetSignalPowerHeading();
    }
    return {};
  }
  QString GetCell(const Record& r, Shared column) const {
    switch (column) {
      case Shared::AcquisitionTime:
        return Missing(r.GetAcquisitionTime(), TProbeDropFrame::FormatTime1(r.GetAcquisitionTime()));
      case Shared::DropTime:
        if (!r.HasDropIndex()) return frame.missingText;
        return Missing(r.GetDropTime(), TProbeDropFrame::FormatTime1(r.GetDropTime()));
      case Shared::Depth: return GetDepthCell(r);
      case Shared::Frequency: return Missing(r.GetFrequency(), frame.FormatFrequencyCell(r.GetFrequency()));
      case Shared::InputPower: return Missing(r.GetInputPower(), TProbeDropFrame::FormatValue1(r.GetInputPower()));
      case Shared::SignalPower:
        return Missing(r.GetSignalPower(), TProbeDropFrame::FormatValue1(r.GetSignalPower()));
    }
    return {};
  }

  TProbeDropFrame& frame;

 private:
  const std::deque<Record>& records;  // the drop's processed records
};
