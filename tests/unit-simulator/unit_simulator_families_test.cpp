/*
 * Plays the host against a running unit simulator and checks that what comes back over the wire
 * decodes to the scenario's own values. The ring and FIFO tests set a scenario, start the
 * simulator, connect a ScriptedHost to the port that Start returns, send the family's DSP commands
 * and then alternate small clock steps with reads. The small decoders turn the words received back
 * into temperatures, decelerations and checksum verdicts. Further tests cover flash programming,
 * the UDP discovery answer, a clock that runs by itself, and the simulator as a separate program.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scripted_host.h"
#include "unit_simulator.h"

namespace {

using namespace unitsim_test;
using unitsim::Scenario;
using unitsim::SimulatorOptions;
using unitsim::UnitSimulator;
using Records = std::vector<std::vector<uint16_t>>;

// With time_scale 0 simulated time moves only through AdvanceClock, so counts and launch times do
// not depend on the machine's load. Port 0 takes any free port, which lets tests run side by side.
SimulatorOptions ManualClock() {
  SimulatorOptions o;
  o.port = 0;
  o.time_scale = 0;
  o.max_run_seconds = 30;
  // A small ring, so a test has to read between clock steps; it also fixes the ring size that the
  // family test expects, 64 strides.
  o.ring_records = 64;
  return o;
}

// The values are the same at every depth down to 2000, so an expected reading does not depend on
// how fast the probe falls.
Scenario Flat() {
  Scenario s;
  s.launch_delay_seconds = 1.0;
  // depth, temperature, conductivity, sound velocity, extra
  s.profile = {{0, 12.0, 40.0, 1500.0, 0.5}, {2000, 12.0, 40.0, 1500.0, 0.5}};
  return s;
}

// Decoders written from the record formats, independent of the simulator's encoders.
bool CrcOk(uint32_t frame) {
  // The low six bits carry the checksum, so they are cleared and the upper 26 bits are divided as
  // a polynomial over GF(2).
  uint32_t reg = frame & ~0x3Fu;
  for (int i = 0; i < 26; ++i) {
    // 0x65 has seven bits; shifted by 25 its top bit meets bit 31, the bit being divided out.
    if (reg & 0x80000000u) reg ^= 0x65u << 25;
    reg <<= 1;
  }
  // After 26 steps the remainder stands in the top six bits. For data 0x80000000 it is 0x26, which
  // gives the frame 0x80000026 expected below for XctdFrame(0, 0).
  return (reg >> 26) == (frame & 0x3F);
}

// Turns the 12-bit count into a resistance, then solves a*T*T + b*T + c = 0 for the absolute
// temperature T. A resistance of 16.329 makes l zero and the result 0 degrees C.
double XctdTemperature(int n) {
  const double r = 55.5913 / (n * 0.000976563 + 1.97534) - 6.129;
  const double l = std::log(r / 16.329);
  const double a = 1.74817 / 273.15, c = 1.74817 * 273.15 - 3813.65;
  const double b = l - 2 * 1.74817 + 3813.65 / 273.15;
  // c is negative and a positive, so the roots have opposite signs and only the one with the plus
  // sign can be an absolute temperature.
  return (-b + std::sqrt(b * b - 4 * a * c)) / (2 * a) - 273.15;
}

double AxbtTemperature(double f) {
  const double k[] = {-126.662, 0.219954, -0.000170596, 7.70534e-08, -1.79581e-11, 1.73823e-15};
  double t = 0;
  // Horner's scheme: the loop must run from the highest power down to k[0].
  for (int i = 5; i >= 0; --i) t = t * f + k[i];
  return t;
}

// The temperature of an XCP probe with the factory calibration from its temperature channel's frequency.
double XcpTemperature(double f) {
  const double k[] = {-99.0687286644, 1.13422688945, -0.00654532084971, 2.13113005561e-05, -3.48347929616e-08,
                      2.33466947038e-11};
  double t = 0;
  for (int i = 5; i >= 0; --i) t = t * f + k[i];
  return t;
}

// The low two bits choose the scale and the upper 14 are a signed mantissa. Codes 3, 2, 1 and 0
// multiply by 1, 4, 16 and 64: 0x61A9 has code 1 and mantissa 6250, which gives 100000.
int32_t XbpValue(uint16_t w) {
  // The cast to a signed 16-bit value comes before the shift, so that negative mantissas keep
  // their sign.
  const int32_t m = static_cast<int16_t>(w) >> 2;
  return m * (1 << (6 - 2 * (w & 3)));
}

TEST(UnitSimulatorFamilies, KnownAnswersOfTheRecordEncoders) {
  EXPECT_EQ(unitsim::XctdFrame(0, 0), 0x80000026u);
  EXPECT_EQ(unitsim::XctdFrame(0x123, 0x456), 0x848D159Du);
  EXPECT_NEAR(unitsim::ThermistorResistance(15.0), 7855.16, 0.5);  // the 15.00 degrees C calibration point
  // Floating scale: the finest scale that holds the value; never word 0 (gap marker) or 1 (filler).
  struct {
    int32_t value;
    uint16_t word;
    // The last two rows lie beyond the coarsest scale and are held at its ends: 8191 * 64 = 524224
    // and -8192 * 64 = -524288.
    int32_t decoded;
  } xbp[] = {{0, 0x0003, 0},           {1, 0x0007, 1},           {-1, 0xFFFF, -1},
             {-65, 0xFEFF, -65},       {8191, 0x7FFF, 8191},     {8192, 0x2002, 8192},
             {100000, 0x61A9, 100000}, {600000, 0x7FFC, 524224}, {-600000, 0x8000, -524288}};
  for (const auto& c : xbp) {
    EXPECT_EQ(unitsim::XbpSampleWord(c.value), c.word) << c.value;
    EXPECT_EQ(XbpValue(c.word), c.decoded) << c.value;
  }
}

// Each family's DSP code starts its records; what they hold decodes back to the profile.
TEST(UnitSimulatorFamilies, EachFamilyFillsTheRingWithItsRecords) {
  struct Case {
    const char* name;
    uint8_t code;
    // stride is the distance between records in the ring and words is how many of them the test
    // fetches; an XCP record takes 32 words, of which 22 are read.
    int stride, words;
  } cases[] = {{"XSV", 10, 8, 8},  {"air-launched XBT", 28, 8, 8}, {"XCP", 27, 32, 22},
               {"XCTD", 13, 2, 2}, {"XCTD test device", 37, 2, 2}, {"XCTD air", 35, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnitSimulator sim(ManualClock());
    sim.SetScenario(Flat());
    ScriptedHost host(sim.Start());
    host.Hold();
    host.Release();
    host.Dsp(c.code);
    auto ring = host.OpenRing();
    EXPECT_EQ(ring.limit - ring.start, 64 * c.stride);
    Records got;
    // Word 6 is sampled after every step because the XCTD air case has no other sign of the launch
    // to compare with.
    std::vector<uint16_t> launch_word;
    for (int i = 0; i < 80; ++i) {
      sim.AdvanceClock(0.1);
      host.ReadWaiting(ring, c.words, c.stride, got);
      launch_word.push_back(host.Word(6));
    }
    // Must stop the test on failure: the cases below index the first records and the last one
    // without further checks.
    ASSERT_GT(got.size(), 70u);
    const auto& late = got.back();
    const double f = WordsToDouble(late[0], late[1]);
    switch (c.code) {
      case 10:
        EXPECT_DOUBLE_EQ(WordsToDouble(got[0][0], got[0][1]), 0.0);  // before the launch
        // The inverse of the probe's frequency formula: 1500 corresponds to a frequency of about
        // 223.8.
        EXPECT_NEAR(f * 6.656325 / (f * -3.008e-05 + 1), 1500.0, 0.01);
        EXPECT_GT(WordsToDouble(late[4], late[5]), 1e-6);
        break;
      case 28:
        EXPECT_DOUBLE_EQ(WordsToDouble(got[0][0], got[0][1]), 0.0);
        EXPECT_NEAR(AxbtTemperature(f), 12.0, 0.001);
        break;
      case 27:
        // The first two words are a running record number from 0, so equality with the index
        // proves that no record was lost or read twice.
        for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(uint32_t(got[i][0]) << 16 | got[i][1], i);
        EXPECT_LT(WordsToDouble(got[0][12], got[0][13]), 13.0);  // H frequency: not spinning yet
        EXPECT_GE(WordsToDouble(late[12], late[13]), 13.0);
        EXPECT_NEAR(XcpTemperature(WordsToDouble(late[8], late[9])), 12.0, 0.001);
        EXPECT_GT(WordsToDouble(late[14], late[15]), 0.0);  // E deviation, made from the current
        break;
      case 13:
      case 37: {
        // Prefilled with question marks, so a character that no frame delivers shows up in the
        // comparisons below. 48 addresses of four characters make 192; frames with higher
        // addresses are checked but not stored.
        std::string eeprom(48 * 4, '?');
        size_t i = 0;
        for (; i < 73; ++i) {
          const uint32_t w = uint32_t(got[i][0]) << 16 | got[i][1];
          EXPECT_TRUE(CrcOk(w)) << i;
          ASSERT_EQ(w >> 28, 0x8u) << i;  // EEPROM character frames: address, four character codes
          const uint32_t address = (w >> 22) & 0x3F;
          for (uint32_t k = 0; k < 4 && address < 48; ++k)
            eeprom[4 * address + k] = "0123456789*+,-./"[(w >> (18 - 4 * k)) & 0xF];
        }
        EXPECT_EQ(eeprom.substr(12 + 4, 8), "12345678");        // serial number
        EXPECT_EQ(eeprom.substr(24, 4), "1000");                // terminal depth
        EXPECT_EQ(eeprom.substr(5 * 12, 12), "-47030000-04");   // depth C
        EXPECT_EQ(eeprom.substr(6 * 12, 12), "+34254320+00");   // depth B
        EXPECT_EQ(eeprom.substr(10 * 12, 12), "+10000000+00");  // temperature B
        // Zero means that no launch has been found yet, which is unambiguous because this loop
        // starts at record 73. The check after the loop therefore fails if the launch never shows.
        size_t launch = 0;
        for (; i < got.size(); ++i) {
          const uint32_t w = uint32_t(got[i][0]) << 16 | got[i][1];
          EXPECT_TRUE(CrcOk(w)) << i;
          EXPECT_EQ(w >> 30, 0x2u) << i;
          const int conductivity = (w >> 18) & 0xFFF;
          // A conductivity count of 1024 or more sets a bit in the top nibble that the character
          // frames leave clear, so it marks the first frame in water.
          if (launch == 0 && conductivity >= 1024) launch = i;
          if (launch != 0) {
            // A conductivity of 40 is 2730.67 counts; the nearest whole count, 2731, reads back as
            // 40.005, well within the tolerance.
            EXPECT_NEAR(conductivity * 15.0 / 1024.0, 40.0, 0.02) << i;
            EXPECT_NEAR(XctdTemperature((w >> 6) & 0xFFF), 12.0, 0.02) << i;
          }
        }
        EXPECT_GE(launch, 73u);
        break;
      }
      case 35: {
        // A bit stream: frames at some bit offset after an idle line, the launch told by word 6.
        std::vector<bool> bits;
        // Joins the records into one line of bits, highest bit first, since a frame may begin in
        // one record and end in the next.
        for (const auto& r : got)
          for (int b = 31; b >= 0; --b) bits.push_back(((uint32_t(r[0]) << 16 | r[1]) >> b) & 1u);
        EXPECT_TRUE(std::all_of(bits.begin(), bits.begin() + 64, [](bool b) { return b; }));
        size_t best = 0;
        // Tries each shift within a word and keeps the one with the most valid frames; a wrong
        // shift passes the six-bit checksum only by chance.
        for (size_t offset = 1; offset < 32; ++offset) {
          size_t valid = 0;
          for (size_t at = offset; at + 32 <= bits.size(); at += 32) {
            uint32_t w = 0;
            for (size_t b = 0; b < 32; ++b) w = w << 1 | (bits[at + b] ? 1u : 0u);
            // All ones is the idle line and must not count as a frame.
            if (w != 0xFFFFFFFFu && CrcOk(w) && (w >> 31) == 1) ++valid;
          }
          best = std::max(best, valid);
        }
        // The margin of four allows for the idle words at the start and the incomplete word at the
        // end.
        EXPECT_GE(best, got.size() - 4);
        EXPECT_EQ(launch_word.front(), 0);
        EXPECT_NE(launch_word.back(), 0);
        break;
      }
    }
    EXPECT_TRUE(sim.Launched());
  }
}

// XBP: DSP 32, restart with 3, DSP 34, then FIFO blocks of 256 samples; filler where the unit has none. The
// probe stays in the launcher, past its launch delay too, until the launch lamp comes on; it leaves that delay
// after the lamp.
TEST(UnitSimulatorFamilies, XbpFifoBlocksCarryTheDecelerationSamples) {
  UnitSimulator sim(ManualClock());
  sim.SetScenario(Flat());
  ScriptedHost host(sim.Start());
  // One FIFO read gives 512 bytes, low byte first, as 256 words. Word 1 is filler, so callers drop
  // it before decoding.
  auto fifo_words = [&] {
    const auto bytes = host.Transact(FifoRead(), 512);
    std::vector<uint16_t> words;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      words.push_back(static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8));
    return words;
  };
  auto idle = fifo_words();
  ASSERT_EQ(idle.size(), 256u);
  EXPECT_TRUE(std::all_of(idle.begin(), idle.end(), [](uint16_t w) { return w == 1; }));
  host.Dsp(32);
  host.Word(0x3FFF);
  host.Word(0x3FFF);
  host.Hold();
  host.Release();
  host.Dsp(3);
  host.Dsp(34);
  host.Write(0x3FFE, 0);
  std::vector<int32_t> samples;
  // 150 steps of 0.01 s make 1.5 s, longer than the scenario's launch delay of 1 s, yet the probe
  // must not have left.
  for (int i = 0; i < 150; ++i) {
    sim.AdvanceClock(0.01);
    for (uint16_t w : fifo_words())
      if (w != 1) samples.push_back(XbpValue(w));
  }
  EXPECT_FALSE(sim.Launched());
  EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](int32_t v) { return v == 0; }))
      << "in the launcher, 1.5 s after the start";
  host.SetControl(static_cast<uint8_t>(host.shadow() | 0x80));  // the launch lamp
  // The lamp comes on at 1.5 s and the delay of 1 s counts from there; the tolerance is about one
  // clock step.
  EXPECT_NEAR(sim.LaunchSeconds(), 2.5, 0.011);
  samples.clear();
  for (int i = 0; i < 200; ++i) {
    sim.AdvanceClock(0.01);  // 160 samples per block read: the rest is filler
    for (uint16_t w : fifo_words())
      if (w != 1) samples.push_back(XbpValue(w));
  }
  // 200 steps at 160 samples each. A read takes up to 256 words, so the FIFO is emptied every time
  // and nothing overflows.
  ASSERT_NEAR(static_cast<double>(samples.size()), 32000.0, 2.0);
  EXPECT_EQ(samples.front(), 0);
  // The launch comes 16000 samples after the lamp; this sample lies 16 before it, one millisecond.
  EXPECT_EQ(samples[16000 - 16], 0) << "the probe leaves 1 s after the lamp";
  EXPECT_TRUE(sim.Launched());
  // The profile's extra value of 0.5 arrives as a deceleration of about -262 counts, at 524.288
  // counts per unit.
  EXPECT_NEAR(samples.back(), 0.5 * -524.288, 4.0);
  // Too slow a host: the unit's FIFO overflows and a gap marker with the count of lost samples follows.
  sim.AdvanceClock(1.0);
  const auto block = fifo_words();
  std::vector<uint16_t> next;
  // Zero is never a sample word, so the first one found is the marker. Twenty reads cover 5120
  // words, more than the 4096 the FIFO keeps.
  for (int i = 0; i < 20 && std::find(next.begin(), next.end(), 0) == next.end(); ++i) next = fifo_words();
  const auto gap = std::find(next.begin(), next.end(), 0);
  ASSERT_NE(gap, next.end());
  ASSERT_NE(gap + 1, next.end());
  // One second makes 16000 samples, of which the FIFO holds 4096, so the word after the marker
  // must report 11904 lost.
  EXPECT_EQ(*(gap + 1), 16000 - 4096);
}

TEST(UnitSimulatorFamilies, FlashEraseProgramVerifyOnlyInProgramMode) {
  UnitSimulator sim(ManualClock());
  ScriptedHost host(sim.Start());
  // The address bytes go out in the order 2, 3, 0, 1, counted from the lowest: 0x00020010 becomes
  // 02 00 10 00. The length follows in byte 5 and the data starts at byte 7.
  auto record = [](uint8_t op, uint32_t address, std::vector<uint8_t> data) {
    Command c = Cmd({op, uint8_t(address >> 16), uint8_t(address >> 24), uint8_t(address),
                     uint8_t(address >> 8), uint8_t(data.size()), 80});
    std::copy(data.begin(), data.end(), c.begin() + 7);
    return c;
  };
  const Command erase = Cmd({5, 0, 20});
  const std::vector<uint8_t> data{0x12, 0x34, 0xF0, 0x0F};
  // The steps share one flash and build on each other, so their order matters. Status 0 means done
  // or equal, 1 refused or different. Programming can only clear bits: 0x30 over 0x34 leaves 0x30,
  // and 0xFF leaves a byte as it was.
  struct Step {
    const char* name;
    bool program;
    Command command;
    uint8_t status;
  } steps[] = {
      {"erase in Run", false, erase, 1},
      {"program in Run", false, record(6, 0x00020010, data), 1},
      {"erase", true, erase, 0},
      {"program", true, record(6, 0x00020010, data), 0},
      {"verify the same", true, record(8, 0x00020010, data), 0},
      {"verify other bytes", true, record(8, 0x00020010, {0x12, 0x34, 0xF0, 0x0E}), 1},
      {"verify elsewhere", true, record(8, 0x00010010, data), 1},
      {"program over programmed", true, record(6, 0x00020010, {0xFF, 0x30, 0xFF, 0xFF}), 0},
      {"bits only clear", true, record(8, 0x00020010, {0x12, 0x30, 0xF0, 0x0F}), 0},
  };
  for (const Step& s : steps) {
    sim.SetProgramSwitch(s.program);
    EXPECT_EQ(host.Transact(s.command, 1), std::vector<uint8_t>{s.status}) << s.name;
  }
  // Reads one byte further on each side, to show that the neighbours are still erased.
  EXPECT_EQ(sim.Flash(0x0002000F, 6), (std::vector<uint8_t>{0xFF, 0x12, 0x30, 0xF0, 0x0F, 0xFF}));
  Command too_long = record(6, 0x100, {});
  // A command has 40 bytes with data from byte 7, so at most 33 data bytes fit and a length of 34
  // must be refused.
  too_long[5] = 34;
  EXPECT_EQ(host.Transact(too_long, 1), std::vector<uint8_t>{1});
  EXPECT_EQ(host.Transact(erase, 1), std::vector<uint8_t>{0});
  EXPECT_EQ(sim.Flash(0x00020010, 2), (std::vector<uint8_t>{0xFF, 0xFF}));
}

// A loopback UDP socket on a port the system picks. Ask sends one datagram and waits for one
// answer; an empty result means that none came in time.
class UdpPeer {
 public:
  UdpPeer() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  }
  ~UdpPeer() { ::close(fd_); }
  std::vector<uint8_t> Ask(uint16_t port, std::vector<uint8_t> request, int timeout_ms = 2000) {
    timeval t{timeout_ms / 1000, (timeout_ms % 1000) * 1000};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::sendto(fd_, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    std::vector<uint8_t> reply(512);
    const ssize_t n = ::recv(fd_, reply.data(), reply.size(), 0);
    reply.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return reply;
  }

 private:
  int fd_;
};

TEST(UnitSimulatorFamilies, AnswersDiscoveryWithItsAddressAndModel) {
  SimulatorOptions o = ManualClock();
  o.discovery_port = 0;
  o.model_text = "ZRC60 Ethernet";
  o.mac = {0x00, 0x50, 0xC2, 0x1A, 0x0B, 0xFF};
  o.dhcp = true;
  UnitSimulator sim(o);
  sim.Start();
  ASSERT_NE(sim.DiscoveryPort(), 0);
  UdpPeer peer;
  // The last two request bytes are an identifier that the reply repeats, so a host can match
  // answers to its questions.
  const auto reply = peer.Ask(sim.DiscoveryPort(), {0, 0, 0x34, 0x12});
  ASSERT_EQ(reply.size(), 112u);
  EXPECT_EQ(reply[0], 1);
  EXPECT_EQ(reply[1], 0);  // DHCP
  EXPECT_EQ(reply[2], 0x34);
  EXPECT_EQ(reply[3], 0x12);
  EXPECT_EQ(std::vector<uint8_t>(reply.begin() + 14, reply.begin() + 20),
            (std::vector<uint8_t>{0x00, 0x50, 0xC2, 0x1A, 0x0B, 0xFF}));
  EXPECT_EQ(std::vector<uint8_t>(reply.begin() + 20, reply.begin() + 24),
            (std::vector<uint8_t>{127, 0, 0, 1}));
  // The model text is read up to its terminating zero, starting at byte 32.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply.data()) + 32), "ZRC60 Ethernet");
  // Not a request: no answer.
  EXPECT_TRUE(peer.Ask(sim.DiscoveryPort(), {1, 0, 0x34, 0x12}, 200).empty());
  EXPECT_TRUE(peer.Ask(sim.DiscoveryPort(), {0, 0, 0x34}, 200).empty());
}

// On a scaled clock the unit runs by itself; the host keeps up and loses nothing.
TEST(UnitSimulatorFamilies, ScaledClockRunsADropByItself) {
  SimulatorOptions o;
  o.port = 0;
  o.time_scale = 20;  // 200 XBT records per real second
  o.max_run_seconds = 60;
  UnitSimulator sim(o);
  ScriptedHost host(sim.Start());
  host.Hold();
  host.Release();
  host.Dsp(8);
  host.Dsp(9);
  auto ring = host.OpenRing();
  Records got;
  // The guard and Running end the loop if records stop coming, so a failure shows in the count
  // below and not as a hang.
  for (int guard = 0; guard < 100000 && got.size() < 300 && sim.Running(); ++guard)
    host.ReadWaiting(ring, 2, 2, got);
  host.Hold();
  ASSERT_GE(got.size(), 300u);
  const auto written = sim.Records();
  // Must hold before the comparison, which walks the whole length of got through written.
  ASSERT_GE(written.size(), got.size());
  EXPECT_TRUE(std::equal(got.begin(), got.end(), written.begin()));
  // 300 records at ten per simulated second take about 30 s, so 15 s leaves ample room.
  EXPECT_GT(sim.SimTime(), 15.0);
}

// The program: started on a free port, it says where it listens and answers there.
TEST(UnitSimulatorFamilies, ProgramListensWhereItSays) {
  const std::string program = PELAGON_UNIT_SIMULATOR_PROGRAM;
  const std::string command =
      program + " --port 0 --program --run-seconds 3 --scenario " + PELAGON_UNIT_SIMULATOR_EXAMPLE;
  FILE* out = ::popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  char line[256] = {};
  // Blocks until the program prints its first line, which carries the port chosen for --port 0.
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  unsigned port = 0;
  ASSERT_EQ(std::sscanf(line, "unit simulator listening on 127.0.0.1:%u", &port), 1) << line;
  {
    // The inner scope closes the connection before pclose, which then waits for the program to end
    // after its three seconds.
    ScriptedHost host(static_cast<uint16_t>(port));
    const auto status = host.Transact(Ping(), 32);
    ASSERT_EQ(status.size(), 32u);
    // The program was started with --program, and the last status byte must show it in bit 0x40.
    EXPECT_EQ(status[31] & 0x40, 0x40);
  }
  // It stops by itself; a scenario it cannot read stops it at once.
  ::pclose(out);
  const std::string bad = program + " --port 0 --scenario /nonexistent 2>/dev/null";
  EXPECT_NE(std::system(bad.c_str()), 0);
}

}  // namespace
