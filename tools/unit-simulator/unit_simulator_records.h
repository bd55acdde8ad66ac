// What the simulated unit writes for each probe family: one source per acquisition, asked for its records
// in order. Internal to the simulator.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "unit_simulator.h"

namespace unitsim::detail {

enum class RecordKind { LoopResistance, Xbt, Xcp, Xsv, Axbt, Xctd, XctdAir, Xbp };

// What an XCP unit reports for a probe with the factory calibration turning at 16 Hz: the temperature
// channel's frequency for a temperature (the calibration's fifth-degree polynomial, inverted), and the
// deviations (as the unit sends them: squares) and correlation parts that give the horizontal current
// (north, east in m/s, magnetic north) at a fall rate in a field of Fh and Fz nT, with a correction power
// of 1 (no velocity error).
struct XcpChannels {
  double temperature_frequency = 0;
  double e_deviation = 0;
  double h_deviation = 0;
  double quadrature = 0;
  double real = 0;
};
XcpChannels XcpChannelsFor(double temperature, double north, double east, double fall_rate, double fh_nt,
                           double fz_nt);
double XcpTemperatureFrequency(double temperature);

class RecordSource {
 public:
  RecordSource(RecordKind kind, const Scenario& scenario);

  RecordKind Kind() const { return kind_; }
  int Stride() const;   // ring words per record; 0 for the FIFO (XBP)
  double Rate() const;  // records (XBP: samples) per simulated second
  // Record `index_` at time index_ / Rate(); XBP gives one sample word.
  std::vector<uint16_t> Next();
  uint64_t Produced() const { return index_; }
  void Skip(uint64_t count) { index_ += count; }
  // Simulated seconds from the start of the records to the launch; an XBP probe's stays infinite until the
  // unit lights its launch lamp (LaunchAfter).
  double LaunchTime() const { return launch_time_; }
  // XBP: the operator launches the probe the scenario's launch delay after the launch lamp came on,
  // `seconds` into the records; once only.
  void LaunchAfter(double seconds);

 private:
  double Depth(double seconds_after_launch) const;
  bool WireEnded(double depth) const;
  ProfilePoint At(double depth) const;
  double Noise();
  std::vector<uint16_t> XctdFrameAt(uint64_t frame);  // EEPROM or data frame, as two words

  RecordKind kind_;
  Scenario scenario_;
  double fall_c_, fall_a_, fall_b_, terminal_depth_;
  double launch_time_;
  uint64_t index_ = 0;
  std::mt19937 random_;
  std::normal_distribution<double> normal_{0.0, 1.0};
  // XCTD air: bits not yet sent, oldest first, and the next frame to append.
  std::vector<bool> bits_;
  uint64_t air_frame_ = 0;
};

std::vector<ProfilePoint> DefaultProfile();
// The twelve-character EEPROM row of a coefficient, e.g. 3.425432 -> "+34254320+00".
std::string EepromNumber(double value);

}  // namespace unitsim::detail
