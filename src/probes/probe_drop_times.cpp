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

std::string DateFields(const pt::ptime& time, const char* separator) {
  const gr::date::ymd_type ymd = time.date().year_month_day();
  std::ostringstream text;
  text << std::setfill('0') << std::setw(4) << static_cast<int>(ymd.year) << separator << std::setw(2)
       << static_cast<int>(ymd.month) << separator << std::setw(2) << static_cast<int>(ymd.day);
  return text.str();
}

std::string DurationFields(const pt::time_duration& duration, const char* separator) {
  std::ostringstream text;
  text << std::setfill('0') << std::setw(2) << duration.hours() << separator << std::setw(2) << duration.minutes()
       << separator << std::setw(2) << duration.seconds();
  return text.str();
}

}  // namespace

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
  const std::time_t now = ClockSource() ? ClockSource()() : std::time(nullptr);
  std::tm parts{};
  if (gmtime_r(&now, &parts) == nullptr) throw std::runtime_error("could not convert calendar time to UTC time");
  try {
    const gr::date date(static_cast<unsigned short>(parts.tm_year + 1900),
                        static_cast<unsigned short>(parts.tm_mon + 1), static_cast<unsigned short>(parts.tm_mday));
    return pt::ptime(date, pt::hours(parts.tm_hour) + pt::minutes(parts.tm_min) + pt::seconds(parts.tm_sec));
  } catch (const std::out_of_range&) {
    throw std::runtime_error("could not convert calendar time to UTC time");
  }
}

std::string CurrentUTCTimeDigits() { return FormatDateTimeDigits(CurrentUTCTime()); }

void SetUtcClockSource(UtcClockSource source) { ClockSource() = std::move(source); }
