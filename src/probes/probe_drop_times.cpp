/*
 * Converts between UTC times and calendar dates, formats them as text and reads the current time
 * from a replaceable clock. The date texts take their year, month and day from the day arithmetic
 * in GetCalendarDate, not from the library's date fields. The public formatters test for special
 * values first, because that arithmetic and the field helpers need ordinary ones.
 */
#include "probes/probe_drop_times.h"

#include <iomanip>
#include <sstream>
#include <stdexcept>

#include <boost/date_time/gregorian/gregorian_types.hpp>

namespace pt = boost::posix_time;
namespace gr = boost::gregorian;

namespace {

UtcClockSource& ClockSource() {
  static UtcClockSource source;
  return source;
}

const pt::ptime& Epoch() {
  static const pt::ptime epoch(gr::date(1970, 1, 1));
  return epoch;
}

std::string DateFields(const pt::ptime& time, const char* separator) {
  int year = 0, month = 0, day = 0;
  GetCalendarDate(time, year, month, day);
  std::ostringstream text;
  text << std::setfill('0') << std::setw(4) << year << separator << std::setw(2) << month << separator
       << std::setw(2) << day;
  return text.str();
}

std::string DurationFields(const pt::time_duration& duration, const char* separator) {
  std::ostringstream text;
  text << std::setfill('0') << std::setw(2) << duration.hours() << separator << std::setw(2) << duration.minutes()
       << separator << std::setw(2) << duration.seconds();
  return text.str();
}

}  // namespace

void GetCalendarDate(const pt::ptime& time, int& year, int& month, int& day) {
  const long long seconds = (time - Epoch()).total_seconds();
  // Subtracting 86399 before the division rounds negative times down to their own day: -1 second
  // gives day -1, which is 1969/12/31, and not day 0. Adding 719468 moves the start of the count
  // from 1970/01/01 to 0000/03/01.
  long long z = (seconds >= 0 ? seconds : seconds - 86399) / 86400 + 719468;
  // An era is 400 years or 146097 days, after which the calendar repeats.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Years run from March here, so the leap day falls at their end. A doy of 306 gives mp 10 and
  // day 1, which is January 1 of the next calendar year.
  const long long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

pt::ptime MidnightOfDate(int year, int month, int day) {
  const long long y = year - (month <= 2 ? 1 : 0);
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  // The same March-based count in reverse: 1970/1/1 has y 1969 and doy 306 and comes out at day 0.
  // The day is not checked against the month, so January 32 gives February 1.
  const long long doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return Epoch() + pt::hours(static_cast<long>((era * 146097 + doe - 719468) * 24));
}

std::string FormatDateText(const pt::ptime& time) {
  if (time.is_special()) return {};
  return DateFields(time, "/");
}

std::string FormatTimeOfDayText(const pt::ptime& time) {
  if (time.is_special()) return {};
  return FormatDurationText(time.time_of_day());
}

std::string FormatDurationText(const pt::time_duration& duration) {
  if (duration.is_special()) return {};
  return DurationFields(duration, ":");
}

std::string FormatDateTimeDigits(const pt::ptime& time) {
  if (time.is_special()) return {};
  return DateFields(time, "") + DurationFields(time.time_of_day(), "");
}

pt::ptime CurrentUTCTime() {
  // The first parentheses fetch the stored function, the second call it; an empty function means
  // the computer's clock.
  const std::time_t now = ClockSource() ? ClockSource()() : std::time(nullptr);
  std::tm parts{};
  if (gmtime_r(&now, &parts) == nullptr) throw std::runtime_error("could not convert calendar time to UTC time");
  try {
    const gr::date date(static_cast<unsigned short>(parts.tm_year + 1900),
                        static_cast<unsigned short>(parts.tm_mon + 1), static_cast<unsigned short>(parts.tm_mday));
    return pt::ptime(date, pt::hours(parts.tm_hour) + pt::minutes(parts.tm_min) + pt::seconds(parts.tm_sec));
  } catch (const std::out_of_range&) {
    // A year that the date library refuses ends in the same error as a failed gmtime_r, so callers
    // have one type to catch.
    throw std::runtime_error("could not convert calendar time to UTC time");
  }
}

std::string CurrentUTCTimeDigits() { return FormatDateTimeDigits(CurrentUTCTime()); }

void SetUtcClockSource(UtcClockSource source) { ClockSource() = std::move(source); }
