/*
 * Gathers what is known of one drop: place, times, probe, custom fields, memo, lost records and
 * how it ended. The launch time is stored as a time of its own, yet changing the drop's date or
 * time of day carries it along at the same distance. CopyFrom fills the object from a stored drop
 * through the same setters, so their checks and their order apply there too. An unset time is a
 * special value, which the number getters report as -1.
 */
#include "probes/probe_drop_information.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include "dropfiles/probe_drop_file.h"
#include "foundation/calendar.h"
#include "probes/probe_drop_lost_records.h"
#include "foundation/invalid_value.h"
#include "probes/probe_configuration.h"
#include "probes/probe_drop_times.h"
#include "units/units_length.h"

namespace pt = boost::posix_time;
namespace gr = boost::gregorian;

void CProbeDropInformation::SetProbeType(CProbeConfiguration& configuration) {
  probeTypeName = configuration.GetTypeName();
  probePartNumber = configuration.GetPartNumberText();
}

namespace {
CProbeDropInformation::EditDialog& InformationDialog() {
  // Made on first use, so it exists whichever of SetEditDialog and RunEditDialog comes first.
  static CProbeDropInformation::EditDialog dialog;
  return dialog;
}
}  // namespace

void CProbeDropInformation::SetEditDialog(EditDialog dialog) { InformationDialog() = std::move(dialog); }

bool CProbeDropInformation::RunEditDialog(bool serialNumberEditable, bool sequenceNumberEditable) {
  // With no dialog registered the answer is true and the information stays as it is.
  return InformationDialog() ? InformationDialog()(*this, serialNumberEditable, sequenceNumberEditable)
                             : true;
}

void CProbeDropInformation::SetPosition(double latitude, double longitude) {
  location.SetLatitude(latitude);
  location.SetLongitude(longitude);
}

void CProbeDropInformation::SetPositionAndDepth(double latitude, double longitude, double oceanDepth,
                                                double depthOffset) {
  SetPosition(latitude, longitude);
  location.SetOceanDepth(oceanDepth, depthOffset);
}

void CProbeDropInformation::SetTerminatedWithMessage(const std::string& text) {
  // The first reason stands: after an expired launch time, a later message changes neither the
  // reason nor the text.
  if (terminationReason != TerminationNone) return;
  terminationMessage = text;
  terminationReason = TerminationWithMessage;
}

void CProbeDropInformation::SetTerminatedLaunchTimeExpired() {
  if (terminationReason != TerminationNone) return;
  terminationMessage = "Launch Time Expired";
  terminationReason = TerminationLaunchTimeExpired;
}

void CProbeDropInformation::SetMemoLines(const std::vector<std::string>& lines) {
  if (&lines != &memoLines) memoLines = lines;
}

std::string CProbeDropInformation::GetMemoLine(int index) const {
  // A negative index turns into a very large unsigned number, -1 into 4294967295, and so fails the
  // same bound check as one past the end.
  const auto i = static_cast<unsigned>(index);
  return i < memoLines.size() ? memoLines[i] : std::string();
}

// ---- Times

pt::time_duration CProbeDropInformation::LaunchOffset() const {
  // Subtracting a special time would give a special duration and spoil the launch time built from
  // it, so an unset time counts as no offset.
  if (dropTime.is_special() || launchTime.is_special()) return pt::time_duration(0, 0, 0);
  return launchTime - dropTime;
}

namespace {

// The date library's own year error names its own range; a drop date names the range this operation checks.
class CDropYearOutOfRange : public gr::bad_year {
 public:
  const char* what() const noexcept override { return "Year is out of valid range: 1400..10000"; }
};

}  // namespace

void CProbeDropInformation::SetDropDate(unsigned short year, unsigned short month, unsigned short day) {
  // Taken before the drop time changes. With the drop at 10:00 and the launch at 10:05, the five
  // minutes are added again to the new drop time.
  const pt::time_duration offset = LaunchOffset();
  if (day < 1 || day > 31) throw gr::bad_day_of_month();
  if (month < 1 || month > 12) throw gr::bad_month();
  if (year < 1400 || year > 10000) throw CDropYearOutOfRange();
  // Comes after the range checks, so DaysInMonth gets a real month; 31 April fails here. Every
  // check precedes the assignments, so a refused date leaves both times untouched.
  if (day > DaysInMonth(year, month))
    throw gr::bad_day_of_month("Day of month is not valid for year");
  // Only the date goes in, so the earlier time of day is lost; a caller that sets both must call
  // SetDropTime afterwards.
  dropTime = MidnightOfDate(year, month, day);
  launchTime = dropTime + offset;
}

void CProbeDropInformation::SetDropTime(int hours, int minutes, int seconds) {
  const pt::time_duration offset = LaunchOffset();
  long long total = std::llabs(static_cast<long long>(hours)) * 3600 + std::llabs(static_cast<long long>(minutes)) * 60 +
                    std::llabs(static_cast<long long>(seconds));
  // One negative part makes the whole time negative: -1, 30, 0 gives -(3600 + 1800) = -5400
  // seconds, which is 22:30 on the day before.
  if (hours < 0 || minutes < 0 || seconds < 0) total = -total;
  // Without a date there is no day to place the time in; the time given is dropped and the launch
  // time becomes unset as well.
  if (dropTime.is_special()) {
    launchTime = dropTime;
    return;
  }
  // Goes back to the start of the day and adds the total, so 25 hours land at 01:00 on the next
  // day.
  dropTime = dropTime - dropTime.time_of_day() + pt::seconds(static_cast<long>(total));
  launchTime = dropTime + offset;
}

// The launch time stays where it is, so unlike SetDropDate and SetDropTime this changes the
// distance between the two.
void CProbeDropInformation::SetDropTimeNow() { dropTime = CurrentUTCTime(); }

void CProbeDropInformation::SetLaunchTimeNow() { launchTime = CurrentUTCTime(); }

void CProbeDropInformation::SetLaunchTimeFromOffset(double seconds) {
  // Beyond 32 bits, or not a number, the conversion is undefined (on this processor the lowest 32-bit value:
  // a launch 68 years before the drop): the offset is held at the limit, and a NaN changes nothing.
  if (dropTime.is_special() || std::isnan(seconds)) return;
  // Fractions are cut towards zero: 2.9 becomes 2 and -2.9 becomes -2.
  double whole = std::trunc(seconds);
  whole = std::fmax(whole, static_cast<double>(std::numeric_limits<std::int32_t>::min()));
  whole = std::fmin(whole, static_cast<double>(std::numeric_limits<std::int32_t>::max()));
  launchTime = dropTime + pt::seconds(static_cast<long>(whole));
}

namespace {

enum class CalendarPart { Year, Month, Day };

int DropDatePart(const pt::ptime& time, CalendarPart part) {
  // A special time has no calendar date to take apart, so it is answered before the conversion.
  if (time.is_special()) return -1;
  int year = 0, month = 0, day = 0;
  GetCalendarDate(time, year, month, day);
  return part == CalendarPart::Year ? year : part == CalendarPart::Month ? month : day;
}

}  // namespace

int CProbeDropInformation::GetDropYear() const { return DropDatePart(dropTime, CalendarPart::Year); }
int CProbeDropInformation::GetDropMonth() const { return DropDatePart(dropTime, CalendarPart::Month); }
int CProbeDropInformation::GetDropDay() const { return DropDatePart(dropTime, CalendarPart::Day); }
int CProbeDropInformation::GetDropHours() const {
  return dropTime.is_special() ? -1 : static_cast<int>(dropTime.time_of_day().hours());
}
int CProbeDropInformation::GetDropMinutes() const {
  // At 13:45:30 the day has run 49530 seconds; divided by 60 that is 825 minutes, and the
  // remainder by 60 is 45.
  return dropTime.is_special() ? -1 : static_cast<int>(dropTime.time_of_day().total_seconds() / 60 % 60);
}
int CProbeDropInformation::GetDropSeconds() const {
  return dropTime.is_special() ? -1 : static_cast<int>(dropTime.time_of_day().total_seconds() % 60);
}

std::string CProbeDropInformation::GetDropDateText() const { return FormatDateText(dropTime); }
std::string CProbeDropInformation::GetDropTimeOfDayText() const { return FormatTimeOfDayText(dropTime); }

// ---- Stored drops

// The reader's operations go by the reader interface's own names: UsesImperialUnits says the depths are in
// feet, and its information fields are the stored custom fields.
void CProbeDropInformation::CopyFrom(CProbeDropFile& reader) {
  const double latitude = reader.GetLatitude();
  const double longitude = reader.GetLongitude();
  double oceanDepth = reader.GetOceanDepth();
  double depthOffset = reader.GetDepthOffset();
  if (reader.UsesImperialUnits()) {
    const CFeet feet;
    // A missing depth stays missing rather than becoming a tiny number of metres.
    if (!IsInvalidValue(oceanDepth)) oceanDepth = feet.ConvertToBase(oceanDepth);
    if (!IsInvalidValue(depthOffset)) depthOffset = feet.ConvertToBase(depthOffset);
  }
  // Each coordinate and the sea depth the file gives are kept, even when the other coordinate is missing:
  // dropping them would lose what the file holds, and the drop saved again would no longer have them.
  if (!IsInvalidValue(latitude)) location.SetLatitude(latitude);
  if (!IsInvalidValue(longitude)) location.SetLongitude(longitude);
  location.SetOceanDepth(oceanDepth, depthOffset);
  std::uint32_t year = 0, month = 0, day = 0;
  // The date must come before the time: SetDropDate discards the time of day, and SetDropTime does
  // nothing useful without a date. An impossible date throws from here, when the location has
  // already changed but the names, fields and memo have not.
  if (reader.GetDropDate(year, month, day))
    SetDropDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
  std::uint32_t hours = 0, minutes = 0, seconds = 0;
  if (reader.GetDropTime(hours, minutes, seconds))
    SetDropTime(static_cast<int>(hours), static_cast<int>(minutes), static_cast<int>(seconds));
  fileName = reader.GetFileName();
  probeSerialNumber = reader.GetProbeSerialNumber();
  sequenceNumber = reader.GetSequenceNumber();
  deviceTypeName = reader.GetDeviceTypeName();
  for (int i = 0; i < reader.GetInformationFieldCount(); ++i) {
    const std::string value = reader.GetInformationFieldValue(i);
    // The stored value also becomes the default, so resetting the fields brings it back. A field
    // of that label already in the list keeps its own texts, because AddField does not overwrite.
    customFields.AddField(reader.GetInformationFieldLabel(i), value, value);
  }
  const int lines = reader.GetMemoLineCount();
  ClearMemo();
  for (int j = 0; j < lines; ++j) AddMemoLine(reader.GetMemoLine(j));
}

void CProbeDropInformation::AddLostRecords(std::uint32_t count) {
  if (count == 0) return;
  // The total grows while each call adds its own phase entry: losses of 3 and then 4 give a total
  // of 7 and two entries.
  lostRecords += count;
  phases.push_back(LostRecordsText(count));
}
