#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include <boost/date_time/posix_time/posix_time_types.hpp>

// Drop and launch times: UTC date-times in whole seconds, their texts, and the clock they are read from.
// "Special" is not-a-date-time or either infinity; every text of a special value is empty.

// A drop date may lie in the year 10000, beyond the date library's calendar (it stops at 9999 and throws
// for a date past it): the calendar parts of a time that is not special and the midnight of a date are
// therefore counted here from days since 1970 (proleptic Gregorian).
void GetCalendarDate(const boost::posix_time::ptime& time, int& year, int& month, int& day);
boost::posix_time::ptime MidnightOfDate(int year, int month, int day);

// Date as "2019/03/05" (four-digit year, two-digit month and day).
std::string FormatDateText(const boost::posix_time::ptime& time);
// Time of day as "07:08:09".
std::string FormatTimeOfDayText(const boost::posix_time::ptime& time);
// Whole hours (at least two digits), minutes and seconds; fractions of a second are not shown.
std::string FormatDurationText(const boost::posix_time::time_duration& duration);
// Fourteen digits: year, month, day, hours, minutes, seconds, without separators.
std::string FormatDateTimeDigits(const boost::posix_time::ptime& time);

// The computer's clock in whole seconds as UTC. Throws std::runtime_error ("could not convert calendar time
// to UTC time") when the clock's value has no calendar form.
boost::posix_time::ptime CurrentUTCTime();
std::string CurrentUTCTimeDigits();

// Where the clock is read (seconds since 1970); tests give a clock of their own, an empty one restores the
// computer's.
using UtcClockSource = std::function<std::time_t()>;
void SetUtcClockSource(UtcClockSource source);
