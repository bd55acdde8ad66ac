// A simulated ZR40 acquisition unit on a loopback TCP port: a test peer, not part of Pelagon.
//
// It answers the host's 40-byte commands (one reply per command, sent with one send on a TCP_NODELAY
// socket, nothing unsolicited unless a scenario streams unasked) and keeps what the host can see of a unit:
// the dual-port RAM (65536 words) with the record ring (word 1 start, word 2 limit, word 3 write index), the
// identity area published by DSP code 18, the control byte (DSP run bit and lamps), the launcher (word 5),
// the Run/Program switch (ping byte 31 bit 0x40), the firmware version (opcode 9), a flash image (opcodes 5,
// 6, 8) and, when a discovery port is given, the 112-byte answer to the 4-byte Ethernet discovery request.
//
// How a test uses it:
//   unitsim::SimulatorOptions o;  o.port = 0;  o.time_scale = 50;  o.max_run_seconds = 60;
//   unitsim::UnitSimulator sim(o);
//   uint16_t port = sim.Start();            // bound to 127.0.0.1, port learnt here
//   sim.SetScenario(scenario);              // or unitsim::ParseScenario(text) / LoadScenarioFile(path)
//   sim.SetLauncherLoaded(false); sim.SetProgramSwitch(true); sim.AddFault({...});   // any time
//   ... connect a client to 127.0.0.1:port ...
//   sim.Stop();                             // also done by the destructor; the server also stops by
//                                           // itself after max_run_seconds of real time
//
// Time: everything the unit does by itself (record rates, launch delay, launcher reload, self-test status)
// runs on a simulated clock = real time x time_scale; time_scale 0 gives a manual clock that only
// AdvanceClock moves, for tests that must not depend on how fast the client is. Fault delays (a late
// reply, the gap of a split reply) are real milliseconds, since they play against the host's time-outs.
//
// Choices where the host side leaves the unit free:
// - The DSP code picks what the ring carries: 9 after 7 = loop-resistance readings (after 8 = XBT drop),
//   27 XCP, 10 XSV, 28 air-launched XBT, 13/37 XCTD, 35 XCTD air, 34 XBP (FIFO). Those codes set words 1-3
//   and start the records at once; a hold (control byte with bit 0 clear) or DSP 0, 1, 6, 14 stops them.
//   DSP 0 and 1 keep the choice made by 7 or 8.
// - Identity base R = 0x0400 (R..R+431), ring from 0x4000 with ring_records records of the family's stride,
//   at most as many as fit below word 0xFFFF (24575 two-word records, 1535 XCP records).
// - Launcher: word 5 = 1 empty, 0 loaded. After DSP 6 the unit plays an operator reload when
//   Scenario::reload_seconds > 0: a loaded (spent) launcher empties after that time, then loads again.
//   Like an operator following the program's prompts, it empties only once the host has read it loaded,
//   and loads only once the host has read it empty twice, however slowly the host reads.
// - Non-XBT self test (DSP 15): word 9 goes 0, 2, 0, 1 every 0.2 s (stays 2 when it must fail); words
//   11-14 hold the values 1000 and 2000, low word first.
// - Opcode 1 answers the value written, opcode 4 one byte 0, an unknown opcode one byte 0xFF.
// - Flash: erase sets the whole image to 0xFF; program ANDs the bytes in (flash bits only clear); verify
//   compares. Each answers status 0, or 1 when the switch is in Run or the count is over 33.
// - A repeated command (the host's retry after a time-out) is executed again; nothing is deduplicated.
// - One connection at a time: a new connection replaces the open one.
// - A scenario set while records run applies from the next start of records (its faults at once).
// - Records observed through Records() and commands through Commands() are kept up to 200000 each.
// - It binds loopback addresses only and answers discovery only from loopback senders.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace unitsim {

// One point of the water column the drop falls through; values between points are interpolated in depth.
struct ProfilePoint {
  double depth = 0;           // m
  double temperature = 0;     // degrees C
  double conductivity = 0;    // mS/cm (XCTD)
  double sound_velocity = 0;  // m/s (XSV)
  double extra = 0;           // XCP: east current in m/s; XBP: deceleration in g
  double north = 0;           // XCP: north current in m/s
};

// A fault on the wire. It arms once the running acquisition has written `after_records` records (XBP:
// samples; 0: at once) and then hits the next `count` commands of `opcode` (0: any opcode).
struct WireFault {
  enum class Kind {
    Late,    // the reply is sent delay_ms after the command
    Silent,  // no reply at all
    Split,   // the reply goes out in two sends, delay_ms apart
    Short,   // the reply lacks its last byte
    Close,   // the unit closes the connection instead of answering
    Long,    // the reply is followed by extra_bytes bytes that belong to no reply
  };
  Kind kind = Kind::Silent;
  int opcode = 0;
  uint64_t after_records = 0;
  int count = 1;
  int delay_ms = 300;
  int extra_bytes = 8;  // Long: how many
  // Late and Split: instead of delay_ms, the reply (Late) or its second piece (Split) is held until the host
  // has given up on it: it closes the connection, connects anew or sends another command. The reply is late
  // for whatever time-out the host has and however slow the machine is, so a test of the host's time-outs
  // can give the ordinary replies all the time they may need. The unit answers nothing else meanwhile.
  bool held = false;
};

struct Scenario {
  std::vector<ProfilePoint> profile;  // empty: a built-in ocean profile down to 2000 m
  double launch_delay_seconds = 2.0;  // from the start of the records to the launch (XBP: from the launch lamp)
  double noise = 0.0;                 // standard deviation, in the family's measured quantity
  uint32_t seed = 1;
  // depth = fall_a t + fall_b t^2 after the launch; NaN: the fall rate of the family's standard probe
  // configuration, its constant included (XBT: the T-7's standard equation; XCP: 4.68 m at the launch), so
  // the host's depths are the scenario's.
  double fall_a = std::numeric_limits<double>::quiet_NaN();
  double fall_b = std::numeric_limits<double>::quiet_NaN();
  // Where the probe's wire runs out (the records read open circuit below it); NaN: deepest profile point.
  double terminal_depth = std::numeric_limits<double>::quiet_NaN();
  double broken_wire_depth = std::numeric_limits<double>::quiet_NaN();  // NaN: the wire holds
  double loop_resistance = 20000.0;                                     // ohms, the readings after DSP 7 + 9
  double reload_seconds = 1.0;      // operator reload after DSP 6; <= 0: the launcher only follows calls
  int64_t lap_at_record = -1;       // at that record the unit writes a whole ring at once, lapping the host
  bool threshold_mismatch = false;  // XCTD air threshold words (64-73) read back changed
  bool self_test_fails = false;     // non-XBT self test stays "waiting for data"
  int ignore_start_commands = 0;    // that many DSP 9 are ignored (word 1 stays 0)
  // A ZR60 that streams XCP frames nobody asked for: from the moment the scenario is set, 100 frames per
  // simulated second go out between its replies, whatever the host sends (no command ends this stream).
  bool stream_unasked = false;
  // Units that misreport (-1: never). From that record on the write index stands outside the ring (past its
  // limit) and no record is written any more.
  int64_t ring_pointers_out_at_record = -1;
  // At that record the write index jumps write_index_jump records on inside the ring, past slots the unit did
  // not write in this acquisition, and the records go on from there.
  int64_t write_index_jump_at_record = -1;
  int write_index_jump = 0;
  // ZR60 XCP stream: the frame of that record goes out twice in a row; the frame of that record carries a
  // sample index 100000 on from its own (the records after it carry their own).
  int64_t repeat_frame_at_record = -1;
  int64_t far_index_at_record = -1;
  // XCP: the horizontal and vertical geomagnetic field at the drop (nT) that the probe's electrodes and
  // compass see; the samples are made so that a probe with the factory calibration reads the profile's
  // temperature and currents (magnetic north).
  double xcp_fh = 27000.0;
  double xcp_fz = 40000.0;
  std::vector<WireFault> faults;    // armed when the scenario is set
};

// Scenario text: one "key = value" per line, "#" starts a comment. Keys: launch_delay, noise, seed,
// fall_rate (a b), terminal_depth, broken_wire_depth, loop_resistance, reload_seconds, lap_at_record,
// threshold_mismatch (yes/no), self_test (pass/fail), ignore_start, stream_unasked (yes/no), ring_pointers_out
// (record), write_index_jump (record records), repeat_frame (record), far_index (record), xcp_field (Fh Fz
// in nT), point (depth temperature [conductivity [sound_velocity [extra [north]]]]), fault
// (late|silent|split|short|close|long [opcode=N] [after=N] [count=N] [delay_ms=N] [held=1] [extra=N]).
// Throws std::runtime_error naming the line on bad input.
Scenario ParseScenario(const std::string& text);
Scenario LoadScenarioFile(const std::string& path);

struct Identity {
  int32_t serial_number = 4711;
  int32_t year = 2021, month = 6, day = 15;
  float bt_offset = 0.0f, bt_scale_factor = 1.0f;
  std::string dsp_firmware = "March 5, 2021 rev 3.2";  // must start "<Month> <day>, <year>" to pass
  std::string family_part_number;                      // "806549" ZRR60, "806536" ZRC60, else ZR40
  std::string part_number = "806274-3";
  std::string zr60_serial_number;
};

struct SimulatorOptions {
  std::string address = "127.0.0.1";  // a loopback address
  uint16_t port = 3562;               // 0: any free port, see Port()
  int discovery_port = -1;            // UDP discovery answers: -1 off, 0 any free port
  double time_scale = 1.0;            // simulated seconds per real second; 0: manual clock
  double max_run_seconds = 600.0;     // real seconds after Start at which the unit stops by itself
  int ring_records = 512;             // records in the ring (limit - start = ring_records x stride), see above
  std::array<uint8_t, 4> firmware_version{2, 1, 7, 0};
  // What the discovery answer reports.
  std::array<uint8_t, 6> mac{0x00, 0x50, 0xC2, 0x1A, 0x0B, 0x42};
  std::array<uint8_t, 4> subnet_mask{255, 0, 0, 0};
  std::array<uint8_t, 4> gateway{127, 0, 0, 1};
  bool dhcp = false;
  std::string model_text = "ZR40";  // "ZRC60..." makes the host see a ZRC60
  // A ZR60 on a serial line: the path of the simulator's end of a pseudo-terminal pair; no TCP port is
  // opened then (Start returns 0). A ZR60 also answers DSP 40 and 37 with 20-word XCTD records (ten frames
  // as high/low pairs, fetched with one block read) and DSP 101 with the XCP frame stream: one 64-byte
  // frame per record, sent as the records come, until the next command arrives.
  std::string serial_device;
  bool zr60 = false;
};

// What the unit received, in order.
struct ReceivedCommand {
  std::array<uint8_t, 40> bytes{};
  double sim_time = 0;
};

class UnitSimulator {
 public:
  explicit UnitSimulator(SimulatorOptions options = {});
  ~UnitSimulator();
  UnitSimulator(const UnitSimulator&) = delete;
  UnitSimulator& operator=(const UnitSimulator&) = delete;

  // Binds and starts serving; returns the TCP port. Throws std::runtime_error when it cannot bind.
  uint16_t Start();
  void Stop();
  bool Running() const;
  uint16_t Port() const;
  uint16_t DiscoveryPort() const;  // 0 when discovery is off

  // Settable while running.
  void SetScenario(const Scenario& scenario);
  void SetIdentity(const Identity& identity);
  void SetFirmwareVersion(const std::array<uint8_t, 4>& version);
  void SetLauncherLoaded(bool loaded);
  void SetProgramSwitch(bool program);
  void AddFault(const WireFault& fault);
  void AdvanceClock(double sim_seconds);  // manual clock only
  // Manual clock only: every command received moves the clock on by this much before it is answered (0:
  // not at all), a link that is slower than the unit's records however fast the host is.
  void SetClockPerCommand(double sim_seconds);
  // The same for the next `commands` commands received while the unit writes loop-resistance readings only: a
  // link slow during a self test alone.
  void SetClockPerReadingCommand(double sim_seconds, uint64_t commands);
  void WriteWord(uint16_t address, uint16_t value);

  // Observations.
  double SimTime() const;
  uint16_t ReadWord(uint16_t address) const;
  uint8_t ControlByte() const;
  bool DspRunning() const;    // control byte bit 0
  bool ReloadLamp() const;    // bit 6
  bool LaunchLamp() const;    // bit 7
  bool LaunchedLamp() const;  // bit 5
  bool LauncherLoaded() const;
  bool Acquiring() const;                     // records are being produced
  bool Launched() const;                      // the running or last drop has been launched
  // Simulated seconds into the running acquisition's records at which the probe leaves (XBP: infinite until
  // the launch lamp came on); infinite without an acquisition.
  double LaunchSeconds() const;
  std::vector<uint8_t> DspCodes() const;      // every DSP code received
  std::vector<uint8_t> ControlBytes() const;  // every control byte written
  std::vector<ReceivedCommand> Commands() const;
  uint64_t CommandCount() const;  // every command received, also past what Commands() keeps
  uint64_t RingWordsRead() const;  // words read from inside the record ring, a record's words each fetch
  // Every record the running (or last) acquisition wrote, in order (XBP: FIFO words, one block each).
  std::vector<std::vector<uint16_t>> Records() const;
  uint64_t RecordCount() const;
  std::vector<uint8_t> Flash(uint32_t address, size_t count) const;
  int Connections() const;  // connections accepted so far
  bool UpdateRequested() const;  // a ZR60 got "update\r\n": it answers nothing more
  int FaultsApplied() const;
  // Indexes in Records() of the FIFO blocks (XBP) that went out in replies a fault hit, in order.
  std::vector<size_t> FaultedFifoBlocks() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Helpers shared with tests that build records the way the unit does.
double ThermistorResistance(double temperature_c);                  // ohms
uint32_t XctdFrame(int conductivity_count, int temperature_count);  // with its CRC-6
uint16_t XbpSampleWord(int32_t value);                              // floating-scale sample word

}  // namespace unitsim
