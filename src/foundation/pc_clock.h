#pragma once

// The computer clock as six integers: year, month (1-12), day (1-31), hour, minute, second. Setting the
// clock is switched off in this program: the host computer must not change it.

bool GetPcSystemTime(int& year, int& month, int& day, int& hour, int& minute, int& second);  // UTC
bool GetPcLocalTime(int& year, int& month, int& day, int& hour, int& minute, int& second);
bool SetPcSystemTime(int year, int month, int day, int hour, int minute, int second);
bool SetPcLocalTime(int year, int month, int day, int hour, int minute, int second);
// All six lie in range (2000-10000 for the year); the day is not checked against the month's length.
bool IsValidDateTime(int year, int month, int day, int hour, int minute, int second);
bool IsPcClockSettingEnabled();
