/*
 * Reads the computer clock as six calendar integers, in UTC or local time, and holds the matching
 * path for setting it. Both getters convert the current time to a tm and share Fill. Both setters
 * go through SetClock, which asks IsPcClockSettingEnabled before anything else and therefore
 * returns false without touching the clock.
 */
#include "foundation/pc_clock.h"

#include <ctime>

namespace {

bool Fill(const std::tm& tm, int& year, int& month, int& day, int& hour, int& minute, int& second) {
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  year = tm.tm_year + 1900;
  month = tm.tm_mon + 1;
  day = tm.tm_mday;
  hour = tm.tm_hour;
  minute = tm.tm_min;
  second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second is not a valid field value here
  return true;
}

}  // namespace

bool GetPcSystemTime(int& year, int& month, int& day, int& hour, int& minute, int& second) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  return Fill(tm, year, month, day, hour, minute, second);
}

bool GetPcLocalTime(int& year, int& month, int& day, int& hour, int& minute, int& second) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return Fill(tm, year, month, day, hour, minute, second);
}

bool IsValidDateTime(int year, int month, int day, int hour, int minute, int second) {
  // A negative value turns into a huge unsigned one, so hour -1 fails the upper bound and needs no
  // test of its own.
  const auto u = [](int v) { return static_cast<unsigned>(v); };
  return u(year) >= 2000 && u(year) <= 10000 && u(month) >= 1 && u(month) <= 12 && u(day) >= 1 && u(day) <= 31 &&
         u(hour) <= 23 && u(minute) <= 59 && u(second) <= 59;
}

bool IsPcClockSettingEnabled() { return false; }

namespace {
// Sets the clock to the six values, read as UTC or as local time; true only when the system took it.
bool SetClock(bool utc, int year, int month, int day, int hour, int minute, int second) {
  if (!IsPcClockSettingEnabled()) return false;
  if (!IsValidDateTime(year, month, day, hour, minute, second)) return false;
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // Lets mktime work out whether daylight saving time applies to the local date.
  tm.tm_isdst = -1;
  const std::time_t when = utc ? timegm(&tm) : std::mktime(&tm);
  // -1 is also the second before 1970, but years below 2000 were refused above, so here it can
  // only mean failure.
  if (when == static_cast<std::time_t>(-1)) return false;
  const timespec ts{when, 0};
  return clock_settime(CLOCK_REALTIME, &ts) == 0;
}
}  // namespace

bool SetPcSystemTime(int year, int month, int day, int hour, int minute, int second) {
  return SetClock(true, year, month, day, hour, minute, second);
}
bool SetPcLocalTime(int year, int month, int day, int hour, int minute, int second) {
  return SetClock(false, year, month, day, hour, minute, second);
}
