#pragma once
#include <string>

#include "dataset/artifacts_interface.h"

// The format and unit lists that the channels offer. Each builder appends one new object per entry
// at the end of the caller's list, in a fixed order, and never looks at what is already there.
void AddNumberFormatters(const CDataArtifacts& artifact, CDataArtifacts::FormatterList& formatters);
void AddTimeFormatters(const CDataArtifacts& artifact, CDataArtifacts::FormatterList& formatters);
void AddTimeConversions(const CDataArtifacts& artifact, CDataArtifacts::ConversionList& conversions);
void AddTemperatureConversions(const CDataArtifacts& artifact, CDataArtifacts::ConversionList& conversions);
void AddVelocityConversions(const CDataArtifacts& artifact, CDataArtifacts::ConversionList& conversions);
void AddDepthConversions(const CDataArtifacts& artifact, CDataArtifacts::ConversionList& conversions);

// The text of an elapsed time in seconds for a format choice (minutes and seconds, hours and
// minutes, ...); "//" for a missing value.
std::string FormatTimeValue(const CDataArtifacts& artifact, const double& seconds, const double& missingValue,
                            int formatChoice);

// The units text that goes with FormatTimeValue's text for a format choice.
std::string TimeUnitsText(const CDataArtifacts& artifact, const CUnitSelection* units, int formatChoice);
