#include "unit_simulator_records.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstring>
#include <string>

#include "probes/xbp/probe_xbp_configuration.h"
#include "probes/xbt/probe_xbt_configuration.h"
#include "probes/xbtair/probe_xbtair_configuration.h"
#include "probes/xcp/probe_xcp_calibration.h"
#include "probes/xsv/probe_xsv_configuration.h"

namespace unitsim {

namespace {

// Extended Steinhart-Hart coefficients of the standard XBT thermistor: T = 1 / (A + B L + C L^2 + D L^3).
constexpr double kThermA = 0.001290123, kThermB = 0.00023322529;
constexpr double kThermC = 4.5791293e-07, kThermD = 7.1625593e-08;

// What the unit sends where the probe has no contact with the water (in the launcher, wire ended).
constexpr double kOpenCircuitOhms = 1.0e6;

// CRC-6 of bits 31-6 (generator x^6 + x^5 + x^2 + 1) into bits 5-0.
uint32_t WithCrc(uint32_t word) {
  const uint32_t payload = word & ~0x3Fu;
  uint32_t reg = payload;
  for (int i = 0; i < 26; ++i) {
    if (reg & 0x80000000u) reg ^= 0xCA000000u;  // 1100101 at bits 31-25
    reg <<= 1;
  }
  return payload | (reg >> 26);
}

uint16_t High(uint32_t v) { return static_cast<uint16_t>(v >> 16); }
uint16_t Low(uint32_t v) { return static_cast<uint16_t>(v & 0xFFFF); }

uint32_t FloatBits(double value) {
  const float f = static_cast<float>(value);
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

void PushFloat(std::vector<uint16_t>& words, double value) {
  const uint32_t bits = FloatBits(value);
  words.push_back(High(bits));
  words.push_back(Low(bits));
}

// Air-launched XBT: temperature as a fifth-order polynomial of the frequency.
constexpr double kAxbt[6] = {-126.662, 0.219954, -0.000170596, 7.70534e-08, -1.79581e-11, 1.73823e-15};

double AxbtTemperature(double f) {
  double t = 0, p = 1;
  for (double a : kAxbt) {
    t += a * p;
    p *= f;
  }
  return t;
}

double AxbtFrequency(double temperature) {
  double f = 2000.0;
  for (int i = 0; i < 50; ++i) {
    double slope = 0, p = 1;
    for (int k = 1; k < 6; ++k) {
      slope += k * kAxbt[k] * p;
      p *= f;
    }
    const double step = (AxbtTemperature(f) - temperature) / slope;
    f -= step;
    if (std::fabs(step) < 1e-9) break;
  }
  return f;
}

// XCTD counts from values, the inverse of the host's conversions.
constexpr double kConductivityPerCount = 15.0 / 1024.0;

int XctdConductivityCount(double conductivity) {
  return std::clamp(static_cast<int>(std::lround(conductivity / kConductivityPerCount)), 0, 4095);
}

int XctdTemperatureCount(double temperature) {
  // Host: R = 55.5913 / (n 0.000976563 + 1.97534) - 6.129; L = ln(R / 16.329); a Tk^2 + b Tk + c = 0
  // with a = 1.74817 / 273.15, b = L - 2 x 1.74817 + 3813.65 / 273.15, c = 1.74817 x 273.15 - 3813.65.
  const double a = 1.74817 / 273.15, c = 1.74817 * 273.15 - 3813.65;
  const double tk = temperature + 273.15;
  const double b = -(a * tk * tk + c) / tk;
  const double l = b + 2 * 1.74817 - 3813.65 / 273.15;
  const double r = 16.329 * std::exp(l);
  const double n = (55.5913 / (r + 6.129) - 1.97534) / 0.000976563;
  return std::clamp(static_cast<int>(std::lround(n)), 0, 4095);
}

// The probe's EEPROM as 48 addresses of four characters: rows of twelve characters, three addresses each.
std::string XctdEepromText() {
  std::string rows;
  rows += "000000000000";  // row 0
  rows +=
      "0000"
      "12345678";  // row 1: serial number in columns 4-11
  rows +=
      "1000"
      "00000000";                            // row 2: terminal depth in columns 0-3
  rows += "000000000000";                    // row 3
  rows += detail::EepromNumber(0.0);         // depth D
  rows += detail::EepromNumber(-0.0004703);  // depth C
  rows += detail::EepromNumber(3.425432);    // depth B
  rows += detail::EepromNumber(0.0);         // depth A
  for (int k = 0; k < 2; ++k) {              // temperature then conductivity: D, C, B, A = 0, 0, 1, 0
    rows += detail::EepromNumber(0.0);
    rows += detail::EepromNumber(0.0);
    rows += detail::EepromNumber(1.0);
    rows += detail::EepromNumber(0.0);
  }
  return rows;  // 16 rows, addresses 0-47
}

int EepromCode(char c) {
  static const char kCodes[] = "0123456789*+,-./";
  const char* p = std::strchr(kCodes, c);
  return p != nullptr && c != '\0' ? static_cast<int>(p - kCodes) : 0;
}

uint32_t EepromFrame(int address) {
  static const std::string text = XctdEepromText();
  uint32_t w = 0x8u << 28 | static_cast<uint32_t>(address & 0x3F) << 22;
  for (int i = 0; i < 4; ++i) w |= static_cast<uint32_t>(EepromCode(text[4 * address + i])) << (18 - 4 * i);
  return WithCrc(w);
}

// EEPROM addresses in the order the probe sends them: all 48, then the coefficient rows again (73).
int EepromAddress(uint64_t frame) {
  return frame < 48 ? static_cast<int>(frame) : 12 + static_cast<int>(frame - 48);
}
constexpr uint64_t kEepromFrames = 73;
constexpr uint32_t kGapFrame = 0xFFFFFFFFu;

}  // namespace

// The factory calibration of an XCP probe and the published processing scheme, run backwards.
double detail::XcpTemperatureFrequency(double temperature) {
  static const double c[6] = {-99.0687286644,      1.13422688945,      -0.00654532084971,
                              2.13113005561e-05,   -3.48347929616e-08, 2.33466947038e-11};
  const auto t = [&](double f) {
    double v = 0;
    for (int k = 5; k >= 0; --k) v = v * f + c[k];
    return v;
  };
  // Rising over 150-600 Hz (about -25 to 130 degrees C).
  double low = 150.0, high = 600.0;
  for (int i = 0; i < 80; ++i) {
    const double mid = (low + high) / 2.0;
    (t(mid) < temperature ? low : high) = mid;
  }
  return (low + high) / 2.0;
}

detail::XcpChannels detail::XcpChannelsFor(double temperature, double north, double east, double fall_rate,
                                           double fh_nt, double fz_nt) {
  const double pi = 3.141592653589793, k = pi / 180.0, f = 16.0;
  const double fh = fh_nt * 1e-9, fz = fz_nt * 1e-9;
  const double p = -0.25 * pi / 180.0;  // phase gain correction at the reference frequency
  const double gcca = 1813.0 * 1.0099;
  const double gccp = (-179.2832 + 0.0058 * f - 0.0011 * f * f) * k + p;
  const double gefa = 25268.0;
  const double gefp = (19.82 - 1.22 * f + 0.025 * f * f) * k + p;
  const double gcora = 918.0;
  const double gcorp = (-170.4116 - 0.0121 * f - 0.0105 * f * f) * k + p;
  const double gcvfa = 500.0, gevfa = 500.0, scale = 0.0519, c1 = 0.97, c2 = -0.02;
  XcpChannels out;
  out.temperature_frequency = XcpTemperatureFrequency(temperature);
  // The compass: an effective area of 0.03 m2.
  const double sigma_h = 0.03 * gcvfa * gcca * fh * 2.0 * pi * f;
  // The correction and fall terms the processing adds; the electrodes must supply the rest.
  const double k2 = gcora * sigma_h / (gcvfa * gcca * gefa * (1.0 + c1) * scale * fz);
  const double cp = gcorp - gccp - gefp;
  const double k3 = (1.0 + c2) * fh * fall_rate / ((1.0 + c1) * fz);
  const double wx = north - (k2 * -std::cos(cp) + k3);
  const double wy = east - k2 * std::sin(cp);
  // k1 (-cos e, sin e) with k1 = -sigma_e / L1: (sigma_e / L1)(cos e, -sin e).
  const double l1 = gevfa * gefa * (1.0 + c1) * scale * fz;
  const double sigma_e = std::hypot(wx, wy) * l1;
  const double e = std::atan2(-wy, wx);
  const double phi = e + gefp;
  out.e_deviation = sigma_e * sigma_e;
  out.h_deviation = sigma_h * sigma_h;
  out.real = sigma_e * sigma_h * std::cos(phi);
  out.quadrature = sigma_e * sigma_h * std::sin(phi);
  return out;
}

double ThermistorResistance(double temperature_c) {
  const double target = 1.0 / (temperature_c + 273.15);
  double l = std::log(7855.0);
  for (int i = 0; i < 60; ++i) {
    const double f = kThermA + kThermB * l + kThermC * l * l + kThermD * l * l * l - target;
    const double slope = kThermB + 2 * kThermC * l + 3 * kThermD * l * l;
    const double step = f / slope;
    l -= step;
    if (std::fabs(step) < 1e-12) break;
  }
  return std::exp(l);
}

uint32_t XctdFrame(int conductivity_count, int temperature_count) {
  return WithCrc(0x80000000u | static_cast<uint32_t>(conductivity_count & 0xFFF) << 18 |
                 static_cast<uint32_t>(temperature_count & 0xFFF) << 6);
}

uint16_t XbpSampleWord(int32_t value) {
  // Floating scale: bits 15-2 a signed mantissa, bits 1-0 the scale (0: x64, 1: x16, 2: x4, 3: x1). A zero
  // mantissa always takes scale 3, since words 0 and 1 are the gap marker and the filler.
  static const int kShift[4] = {6, 4, 2, 0};
  int scale = 3;
  while (scale > 0 && (value >> kShift[scale] < -8192 || value >> kShift[scale] > 8191)) --scale;
  const int32_t m = std::clamp(value >> kShift[scale], -8192, 8191);  // >> rounds towards -infinity
  if (m == 0) scale = 3;
  return static_cast<uint16_t>((static_cast<uint32_t>(m) << 2 & 0xFFFCu) | static_cast<uint32_t>(scale));
}

namespace detail {

std::string EepromNumber(double value) {
  // "+34254320+00": sign, eight mantissa digits d.ddddddd, exponent sign and two digits.
  char sign = value < 0 ? '-' : '+';
  double m = std::fabs(value);
  int exponent = 0;
  if (m != 0) {
    exponent = static_cast<int>(std::floor(std::log10(m)));
    m /= std::pow(10.0, exponent);
  }
  long digits = std::lround(m * 1e7);
  if (digits >= 100000000) {
    digits /= 10;
    ++exponent;
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%c%08ld%c%02d", sign, digits, exponent < 0 ? '-' : '+',
                std::abs(exponent));
  return buffer;
}

std::vector<ProfilePoint> DefaultProfile() {
  // depth, temperature, conductivity, sound velocity, extra
  return {{0, 22.0, 52.0, 1528.0, 0.20},   {50, 21.5, 51.5, 1527.0, 0.15},  {150, 15.0, 45.0, 1507.0, 0.05},
          {400, 9.0, 38.0, 1490.0, -0.05}, {800, 5.5, 34.5, 1482.0, -0.10}, {2000, 2.8, 32.0, 1490.0, 0.0}};
}

RecordSource::RecordSource(RecordKind kind, const Scenario& scenario)
    : kind_(kind), scenario_(scenario), random_(scenario.seed) {
  if (scenario_.profile.empty()) scenario_.profile = DefaultProfile();
  std::sort(scenario_.profile.begin(), scenario_.profile.end(),
            [](const ProfilePoint& a, const ProfilePoint& b) { return a.depth < b.depth; });
  // Unless the scenario says otherwise the probe falls as the family's standard probe configuration says it
  // does (XBT: the T-7's own equation, not the IGOSS one), so the depth the host computes for a record is the
  // depth the record was made at, down to the probe's terminal depth. XCTD: the equation its EEPROM carries.
  // The equation's constant is part of it: an XCP probe is some metres down when it starts to turn.
  double c = XBTModels::T7.standard[0], a = XBTModels::T7.standard[1], b = XBTModels::T7.standard[2];
  switch (kind) {
    case RecordKind::Xsv:
      c = XSVModels::XSV01.standard[0], a = XSVModels::XSV01.standard[1], b = XSVModels::XSV01.standard[2];
      break;
    case RecordKind::Axbt:
      c = CXBTAirProbeConfiguration::kStandardCoefficients[0];
      a = CXBTAirProbeConfiguration::kStandardCoefficients[1];
      b = CXBTAirProbeConfiguration::kStandardCoefficients[2];
      break;
    case RecordKind::Xctd:
    case RecordKind::XctdAir:
      c = 0.0, a = 3.425432, b = -0.0004703;
      break;
    case RecordKind::Xcp:
      // The XCP configuration's standard equation (without the calibration's depth offset).
      c = CXCPCalibration::DefaultDepthCoefficient1();
      a = CXCPCalibration::DefaultDepthCoefficient2(), b = CXCPCalibration::DefaultDepthCoefficient3();
      break;
    case RecordKind::Xbp:
      c = CXBPProbeConfiguration::kStandardA;
      a = CXBPProbeConfiguration::kStandardB, b = CXBPProbeConfiguration::kStandardC;
      break;
    default:
      break;
  }
  // A scenario's own fall rate starts at the surface.
  const bool standard = std::isnan(scenario_.fall_a) && std::isnan(scenario_.fall_b);
  fall_c_ = standard ? c : 0.0;
  fall_a_ = std::isnan(scenario_.fall_a) ? a : scenario_.fall_a;
  fall_b_ = std::isnan(scenario_.fall_b) ? b : scenario_.fall_b;
  terminal_depth_ =
      std::isnan(scenario_.terminal_depth) ? scenario_.profile.back().depth : scenario_.terminal_depth;
  launch_time_ = std::max(0.0, scenario_.launch_delay_seconds);
  // An XCTD probe sends its EEPROM before any data frame.
  if (kind == RecordKind::Xctd || kind == RecordKind::XctdAir)
    launch_time_ = std::max(launch_time_, static_cast<double>(kEepromFrames + 4) / Rate());
  if (kind == RecordKind::XctdAir) bits_.assign(64 + 13, true);  // idle line, and frames off word alignment
  // An XBP probe stays in the launcher while the unit settles: an operator launches it once the launch lamp
  // tells the unit is ready, and the host reads no sample before that.
  if (kind == RecordKind::Xbp) launch_time_ = std::numeric_limits<double>::infinity();
}

void RecordSource::LaunchAfter(double seconds) {
  if (kind_ == RecordKind::Xbp && std::isinf(launch_time_))
    launch_time_ = seconds + std::max(0.0, scenario_.launch_delay_seconds);
}

int RecordSource::Stride() const {
  switch (kind_) {
    case RecordKind::Xcp:
      return 32;
    case RecordKind::Xsv:
    case RecordKind::Axbt:
      return 8;
    case RecordKind::Xbp:
      return 0;
    default:
      return 2;
  }
}

double RecordSource::Rate() const {
  switch (kind_) {
    case RecordKind::Xctd:
    case RecordKind::XctdAir:
      return 25.0;
    case RecordKind::Xbp:
      return 16000.0;
    default:
      return 10.0;
  }
}

double RecordSource::Depth(double t) const { return fall_c_ + fall_a_ * t + fall_b_ * t * t; }

bool RecordSource::WireEnded(double depth) const {
  return depth > terminal_depth_ ||
         (!std::isnan(scenario_.broken_wire_depth) && depth >= scenario_.broken_wire_depth);
}

ProfilePoint RecordSource::At(double depth) const {
  const auto& p = scenario_.profile;
  if (depth <= p.front().depth) return p.front();
  if (depth >= p.back().depth) return p.back();
  auto hi = std::upper_bound(p.begin(), p.end(), depth,
                             [](double d, const ProfilePoint& q) { return d < q.depth; });
  auto lo = hi - 1;
  const double w = (depth - lo->depth) / (hi->depth - lo->depth);
  auto mix = [w](double x, double y) { return x + (y - x) * w; };
  return {depth, mix(lo->temperature, hi->temperature), mix(lo->conductivity, hi->conductivity),
          mix(lo->sound_velocity, hi->sound_velocity), mix(lo->extra, hi->extra), mix(lo->north, hi->north)};
}

double RecordSource::Noise() { return scenario_.noise > 0 ? scenario_.noise * normal_(random_) : 0.0; }

std::vector<uint16_t> RecordSource::XctdFrameAt(uint64_t frame) {
  uint32_t word;
  if (frame < kEepromFrames) {
    word = EepromFrame(EepromAddress(frame));
  } else {
    const double t = static_cast<double>(frame) / Rate() - launch_time_;
    if (t < 0) {
      word = XctdFrame(200, XctdTemperatureCount(scenario_.profile.front().temperature));  // in air
    } else {
      const double depth = Depth(t);
      if (WireEnded(depth)) {
        word = kGapFrame;
      } else {
        const ProfilePoint p = At(depth);
        const double noise = Noise();
        word = XctdFrame(XctdConductivityCount(std::max(p.conductivity, 15.0) + noise),
                         XctdTemperatureCount(p.temperature + noise));
      }
    }
  }
  return {High(word), Low(word)};
}

std::vector<uint16_t> RecordSource::Next() {
  const uint64_t n = index_++;
  const double t = static_cast<double>(n) / Rate();
  const double after = t - launch_time_;
  const double depth = after >= 0 ? Depth(after) : 0.0;
  const bool in_water = after >= 0 && !WireEnded(depth);
  std::vector<uint16_t> words;
  switch (kind_) {
    case RecordKind::LoopResistance:
      PushFloat(words, scenario_.loop_resistance + Noise());
      break;
    case RecordKind::Xbt:
      PushFloat(words, in_water ? ThermistorResistance(At(depth).temperature + Noise()) : kOpenCircuitOhms);
      break;
    case RecordKind::Xsv:
    case RecordKind::Axbt: {
      double f = 0, input_power = 1.0e3, signal_power = 1.0e2;
      if (in_water) {
        const ProfilePoint p = At(depth);
        if (kind_ == RecordKind::Xsv) {
          const double sv = p.sound_velocity + Noise();
          f = sv / (6.656325 + sv * 3.008e-05);
        } else {
          f = AxbtFrequency(p.temperature + Noise());
        }
        input_power = 1.0e12;
        signal_power = 1.0e11;
      }
      PushFloat(words, f);
      PushFloat(words, input_power);
      PushFloat(words, signal_power);
      words.push_back(static_cast<uint16_t>(n & 0xFFFF));
      words.push_back(0);
      break;
    }
    case RecordKind::Xcp: {
      // Sample index, then T, E, H powers, T, E, H frequencies, E, H deviations, quadrature and real
      // E-to-H. The probe spins up (H frequency 16 Hz) at the launch and loses its signals at the end.
      const ProfilePoint p = At(depth);
      const bool spinning = in_water;
      const bool signal = after < 0 || in_water;
      const double power = signal ? 1.0e-3 : 0.0;
      const XcpChannels c = XcpChannelsFor(p.temperature + Noise(), p.north, p.extra,
                                           spinning ? fall_a_ + 2.0 * fall_b_ * after : 0.0, scenario_.xcp_fh,
                                           scenario_.xcp_fz);
      words.push_back(High(static_cast<uint32_t>(n)));
      words.push_back(Low(static_cast<uint32_t>(n)));
      PushFloat(words, 1.0e-3);
      PushFloat(words, power);
      PushFloat(words, power);
      PushFloat(words, c.temperature_frequency);
      PushFloat(words, spinning ? 16.0 : 5.0);
      PushFloat(words, spinning ? 16.0 : 5.0);
      PushFloat(words, spinning ? c.e_deviation : 0.0);
      PushFloat(words, spinning ? c.h_deviation : 0.0);
      PushFloat(words, spinning ? c.quadrature : 0.0);
      PushFloat(words, spinning ? c.real : 0.0);
      words.resize(32, 0);
      break;
    }
    case RecordKind::Xctd:
      return XctdFrameAt(n);
    case RecordKind::XctdAir: {
      while (bits_.size() < 32) {
        const std::vector<uint16_t> frame = XctdFrameAt(air_frame_++);
        const uint32_t w = static_cast<uint32_t>(frame[0]) << 16 | frame[1];
        for (int b = 31; b >= 0; --b) bits_.push_back((w >> b) & 1u);
      }
      uint32_t w = 0;
      for (int b = 0; b < 32; ++b) w = w << 1 | (bits_[b] ? 1u : 0u);
      bits_.erase(bits_.begin(), bits_.begin() + 32);
      words = {High(w), Low(w)};
      break;
    }
    case RecordKind::Xbp: {
      const double g = in_water ? At(depth).extra + Noise() : 0.0;
      words.push_back(XbpSampleWord(static_cast<int32_t>(std::lround(g * -524.288))));
      break;
    }
  }
  return words;
}

}  // namespace detail
}  // namespace unitsim
