#pragma once
#include <functional>
#include <string>

// Where location input and the geoid write their warnings: the location event log ("Location" in the log
// folder, created at the first line). Tests install a sink of their own; an empty function puts the event
// log back. GUI thread only.
using LocationLogSink = std::function<void(const std::string& line)>;
void SetLocationLogSink(LocationLogSink sink);
void WriteLocationLog(const std::string& line);
