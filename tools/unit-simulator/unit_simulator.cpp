/*
 * Simulates the unit behind its wire: a word memory, a DSP that starts acquisitions, a flash and a
 * launcher, driven by 40-byte commands over TCP or a serial line. One server thread polls the
 * descriptors, cuts the input into commands and serves them in order. Before each command
 * simulated time is brought up to date, which writes the records due into a ring in word memory or
 * into a FIFO; then the reply is built and an armed fault may spoil its delivery. The unit state
 * is guarded by one mutex that the public setters and getters also take, and sending happens
 * outside it. Start must run before a host can connect, and Stop joins the thread before the
 * descriptors are closed.
 */
#include "unit_simulator.h"
#include "unit_simulator_zr60.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <limits>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "unit_simulator_records.h"

namespace unitsim {

using detail::RecordKind;
using detail::RecordSource;
using Clock = std::chrono::steady_clock;

namespace {

// The identity block takes 432 words from here, 0x0400 to 0x05AF, well below the ring.
constexpr uint16_t kIdentityBase = 0x0400;
constexpr uint16_t kRingStart = 0x4000;
constexpr size_t kFifoCapacity = 4096;   // samples the unit holds for the host
constexpr size_t kFifoBlockWords = 256;  // one FIFO read
constexpr int kFifoAnswerWaitMs = 20;    // a block at the XBP rate takes 16 ms
constexpr double kUnaskedFramesPerSecond = 100;  // Scenario::stream_unasked
constexpr size_t kLogCapacity = 200000;  // records and commands kept for observation
constexpr uint32_t kFlashPage = 4096;

// Resetting to -1 makes a second call harmless and marks the descriptor as absent for the tests
// elsewhere.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

void SetNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Reads errno, so it must be called before any other system call can change it.
std::runtime_error SystemError(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

}  // namespace

// Holds all state and the server loop. Functions that touch unit state expect the caller to hold
// the mutex; those that wait or send must be called without it.
struct UnitSimulator::Impl {
  explicit Impl(SimulatorOptions o) : options(std::move(o)) {
    // With a single slot the write index would wrap to the start after every record and never seem
    // to move.
    options.ring_records = std::max(options.ring_records, 2);  // at most what fits: see StartAcquisition
    version = options.firmware_version;
    // A unit on a serial line is a ZR60: it tells its family and its own serial number, as a ZRC60 does.
    if (!options.serial_device.empty()) {
      identity.family_part_number = "806536";
      identity.zr60_serial_number = "ZRC60-" + std::to_string(identity.serial_number);
    }
  }

  SimulatorOptions options;
  mutable std::mutex mutex;

  // ---- Unit state (under mutex)
  std::vector<uint16_t> words = std::vector<uint16_t>(65536, 0);
  // Bit 0 is clear, so the DSP counts as held until the host writes a control byte with that bit
  // set.
  uint8_t control = 0x0E;
  std::vector<uint8_t> control_history, dsp_history;
  std::vector<ReceivedCommand> commands;
  // The host sees this as word 5, where 0 is loaded and 1 is empty; SyncLauncherWord keeps the two
  // in step.
  bool launcher_loaded = true;
  bool program_switch = false;
  std::array<uint8_t, 4> version{};
  Identity identity;
  Scenario scenario;
  // left counts the uses still to come; an entry at 0 stays in the list and is passed over.
  struct ArmedFault {
    WireFault fault;
    int left;
  };
  std::vector<ArmedFault> faults;
  int faults_applied = 0;
  std::vector<size_t> faulted_fifo_blocks;  // indexes in records

  // Empty until the first acquisition, and kept when one stops, so that its record count and
  // launch time can still be read.
  std::optional<RecordSource> source;
  bool acquiring = false;
  bool launched = false;
  double acquisition_start = 0;
  // Records added on top of what the clock makes due, once a lap has been simulated; it lasts for
  // the rest of the acquisition.
  uint64_t lap_extra = 0;
  // The limit is one past the last ring word. Both are 0 before the first ring, which makes InRing
  // false for every address.
  uint32_t ring_start = 0, ring_limit = 0;
  int ring_slots = 0;  // records in the ring of the running acquisition
  bool lapped = false;
  bool jumped = false;  // Scenario::write_index_jump_at_record
  std::vector<std::vector<uint16_t>> records;
  // Codes 7 and 8 only set this choice; code 9 starts an acquisition of the chosen kind.
  RecordKind xbt_choice = RecordKind::Xbt;
  int starts_to_ignore = 0;
  std::deque<uint16_t> fifo;
  // Samples lost since the last gap marker; Advance reports them in the FIFO as soon as two words
  // fit.
  uint64_t fifo_dropped = 0;
  int group = 1;           // frames per ring record (ZR60 XCTD record acquisition: 10)
  bool streaming = false;  // ZR60 XCP: every record also goes out as a frame
  // Index in records of the next one to send as a frame.
  size_t streamed = 0;
  double unasked_start = 0;    // Scenario::stream_unasked: when it began
  uint64_t unasked_sent = 0;   // and how many frames went out

  std::optional<double> reload_start;
  bool reload_from_loaded = false;
  // The operator answers the program's prompts, not the clock alone: the spent canister comes out once the
  // program has read the launcher loaded (its "empty it" prompt), and the new probe goes in once it has read
  // the launcher empty twice (the end of its wait for an empty launcher, then its "load it" prompt). On a
  // fast clock and a loaded host a state the operator left at once could pass between two of its reads, and
  // the drop would skip a prompt or wait for ever.
  bool spent_launcher_read = false;
  bool launcher_emptied = false;
  int empty_launcher_reads = 0;
  std::optional<double> self_test_start;

  std::map<uint32_t, std::vector<uint8_t>> flash;  // pages; a missing page is erased (0xFF)

  // ---- Clock
  Clock::time_point real_start = Clock::now();
  // Added to the scaled real time, or the whole clock when time_scale is 0 or less.
  double clock_offset = 0;
  double clock_per_command = 0;
  double clock_per_reading_command = 0;
  uint64_t slow_reading_commands = 0;
  uint64_t command_count = 0;
  uint64_t ring_words_read = 0;
  bool InRing(uint16_t address) const { return ring_limit > ring_start && address >= ring_start && address < ring_limit; }

  // ---- Server
  std::thread thread;
  std::atomic<bool> stopping{false};
  std::atomic<bool> running{false};
  int listen_fd = -1, udp_fd = -1, wake_fd = -1, conn_fd = -1;
  uint16_t port = 0, discovery_port = 0;
  std::atomic<int> connections{0};
  // Bytes received but not yet served; a command may arrive in several pieces.
  std::vector<uint8_t> pending_input;
  bool serial = false;
  std::atomic<bool> update_requested{false};

  // At scale 10 with an offset of 5, three real seconds after the start give 35. With a scale of 0
  // or less real time plays no part and only the offset moves the clock.
  double NowLocked() const {
    if (options.time_scale <= 0) return clock_offset;
    return std::chrono::duration<double>(Clock::now() - real_start).count() * options.time_scale +
           clock_offset;
  }

  void SyncLauncherWord() { words[5] = launcher_loaded ? 0 : 1; }
  // Counts the host's reads of word 5 during a reload. Reads of "loaded" count only until the
  // spent canister is out, reads of "empty" at any point of the reload.
  void LauncherRead(uint16_t v) {
    if (!reload_start) return;
    if (v == 1) ++empty_launcher_reads;
    else if (reload_from_loaded && !launcher_emptied) spent_launcher_read = true;
  }

  // ---- Time passes: the launcher, the self test and the records.
  void Advance(double now) {
    // With reload_seconds 5 and a spent canister, the launcher turns empty from 5 s on once it was
    // read loaded, and loaded again from 10 s on once it was read empty twice. A reload that began
    // empty needs only 5 s and the two reads.
    if (reload_start) {
      const double r = scenario.reload_seconds, e = now - *reload_start;
      if (reload_from_loaded && !launcher_emptied && e >= r && spent_launcher_read) {
        launcher_loaded = false;
        launcher_emptied = true;
      }
      if ((launcher_emptied || !reload_from_loaded) && e >= (reload_from_loaded ? 2 * r : r) &&
          empty_launcher_reads >= 2) {
        launcher_loaded = true;
        reload_start.reset();
      }
      SyncLauncherWord();
    }
    if (self_test_start) {
      const double e = now - *self_test_start;
      // Word 9 goes 0, 2, 0 in steps of 0.2 s and from 0.6 s on holds the verdict: 1 passed, 2
      // failed.
      words[9] = e < 0.2 ? 0 : e < 0.4 ? 2 : e < 0.6 ? 0 : (scenario.self_test_fails ? 2 : 1);
    }
    if (!acquiring || !source) return;
    const double elapsed = now - acquisition_start;
    if (elapsed >= source->LaunchTime()) {
      launched = true;
      if (source->Kind() == RecordKind::XctdAir) words[6] = 1;
    }
    // Records due since the start. The small addition keeps a product such as 2.9999999999 from
    // being floored to 2 when 3 are due.
    const uint64_t due =
        static_cast<uint64_t>(std::max(0.0, std::floor(elapsed * source->Rate() + 1e-6))) + lap_extra;
    // XBP samples go to the FIFO and never to the ring. If 300 samples find it full they are
    // dropped; after the next read has made room, the words 0 and 300 go in ahead of newer
    // samples. A loss above 65535 is reported as 65535.
    if (source->Kind() == RecordKind::Xbp) {
      for (;;) {
        if (fifo_dropped > 0 && fifo.size() + 2 <= kFifoCapacity) {  // a gap marker, then the count lost
          fifo.push_back(0);
          fifo.push_back(static_cast<uint16_t>(std::min<uint64_t>(fifo_dropped, 0xFFFF)));
          fifo_dropped = 0;
        }
        if (source->Produced() >= due) break;
        if (fifo.size() >= kFifoCapacity) {  // the host is too slow: the samples are lost
          fifo_dropped += due - source->Produced();
          // Moves the source past the lost samples, so that later ones still match the clock.
          source->Skip(due - source->Produced());
          break;
        }
        fifo.push_back(source->Next()[0]);
      }
      return;
    }
    const int stride = source->Stride();
    const uint32_t start = ring_start, limit = ring_limit;
    // A copy of due, because a lap raises it while the loop runs.
    uint64_t target = due;
    // Only whole ring records are written: with a group of 10 and 25 frames due, 20 are produced
    // and 5 wait for a later call.
    while (source->Produced() + static_cast<uint64_t>(group) <= target) {
      if (!lapped && scenario.lap_at_record >= 0 &&
          source->Produced() == static_cast<uint64_t>(scenario.lap_at_record)) {
        lapped = true;  // a whole ring at once: the write index comes round to where it was
        // lap_extra keeps later calls ahead of the clock by the same amount, while target makes
        // this call produce the extra records at once.
        lap_extra += static_cast<uint64_t>(ring_slots);
        target += static_cast<uint64_t>(ring_slots);
      }
      const auto at = static_cast<int64_t>(source->Produced());
      const int span = stride * group;
      // Puts the write index beyond the ring limit, capped to fit a word, and ends the
      // acquisition, so no later record brings it back into range.
      if (at == scenario.ring_pointers_out_at_record) {
        words[3] = static_cast<uint16_t>(std::min<uint32_t>(limit + static_cast<uint32_t>(span), 0xFFFF));
        acquiring = false;
        return;
      }
      if (at == scenario.write_index_jump_at_record && !jumped) {
        jumped = true;
        // The jump is counted in whole slots and wraps: in a ring of 512, slot 510 moved by 4
        // becomes slot 2. The index therefore stays on a record boundary; a negative jump counts
        // as 0.
        const uint32_t slots = (limit - start) / static_cast<uint32_t>(span);
        const uint32_t slot = (words[3] - start) / static_cast<uint32_t>(span);
        const auto by = static_cast<uint32_t>(std::max(scenario.write_index_jump, 0));
        words[3] = static_cast<uint16_t>(start + (slot + by) % slots * static_cast<uint32_t>(span));
      }
      std::vector<uint16_t> record = source->Next();
      for (int g = 1; g < group; ++g) {
        const std::vector<uint16_t> more = source->Next();
        // Cuts the first frame to one stride, so that the frames of a group lie back to back.
        record.resize(static_cast<size_t>(stride * g));
        record.insert(record.end(), more.begin(), more.begin() + stride);
      }
      // The index is kept only in word 3, which the host can overwrite, so a value outside the
      // ring, or one without room for a whole record, is brought back to the start.
      uint32_t w = words[3];
      if (w < start || w + span > limit) w = start;
      for (int i = 0; i < span; ++i) words[w + i] = record[i];
      w += span;
      // Wraps at once, so the host never reads an index equal to the limit.
      if (w >= limit) w = start;
      words[3] = static_cast<uint16_t>(w);
      if (records.size() < kLogCapacity) records.push_back(record);
    }
  }

  // Discards everything from the previous acquisition and restarts the record clock at now. Each
  // kind except XBP also gets a fresh ring, announced in words 1 to 3 as start, limit and write
  // index.
  void StartAcquisition(RecordKind kind, double now, int frames_per_record = 1) {
    group = frames_per_record;
    streaming = false;
    streamed = 0;
    source.emplace(kind, scenario);
    acquiring = true;
    launched = false;
    acquisition_start = now;
    lap_extra = 0;
    lapped = false;
    jumped = false;
    records.clear();
    // These are indexes in records, so the two must be cleared together.
    faulted_fifo_blocks.clear();
    fifo.clear();
    fifo_dropped = 0;
    words[6] = 0;
    if (kind != RecordKind::Xbp) {
      const int span = source->Stride() * group;
      // A span of 10 words and 512 records take 5120 words, from 0x4000 up to 0x5400. Longer
      // records get fewer slots: at 100 words only 491 fit below 0xFFFF.
      ring_slots = std::min(options.ring_records, (0xFFFF - kRingStart) / span);  // the limit fits a word
      ring_start = kRingStart;
      ring_limit = kRingStart + static_cast<uint32_t>(ring_slots * span);
      words[1] = static_cast<uint16_t>(ring_start);
      words[2] = static_cast<uint16_t>(ring_limit);
      words[3] = static_cast<uint16_t>(ring_start);
    }
  }

  // Lays the identity out in word memory and points words 1 to 3 at it, the same words that
  // describe a ring. Later identity changes show only after the next DSP code 18.
  void PublishIdentity() {
    const uint16_t r = kIdentityBase;
    // Clears the block first, so that a shorter text leaves no tail of an older one.
    std::fill(words.begin() + r, words.begin() + r + 432, 0);
    // High word first: year 2024 becomes 0x0000 in word 0x0402 and 0x07E8 in word 0x0403.
    auto put32 = [&](int at, uint32_t v) {
      words[r + at] = static_cast<uint16_t>(v >> 16);
      words[r + at + 1] = static_cast<uint16_t>(v & 0xFFFF);
    };
    auto put_float = [&](int at, float f) {
      uint32_t bits;
      std::memcpy(&bits, &f, sizeof bits);
      put32(at, bits);
    };
    // One character to a word, at most 32. The last text starts at 400, so a full one ends exactly
    // at the block's 432 words.
    auto put_text = [&](int at, const std::string& text) {
      for (size_t i = 0; i < text.size() && i < 32; ++i) words[r + at + i] = static_cast<uint8_t>(text[i]);
    };
    put32(0, static_cast<uint32_t>(identity.serial_number));
    put32(2, static_cast<uint32_t>(identity.year));
    put32(4, static_cast<uint32_t>(identity.month));
    put32(6, static_cast<uint32_t>(identity.day));
    put_float(8, identity.bt_offset);
    put_float(10, identity.bt_scale_factor);
    put_text(100, identity.dsp_firmware);
    put_text(200, identity.family_part_number);
    put_text(300, identity.part_number);
    put_text(400, identity.zr60_serial_number);
    words[1] = r;
    words[2] = static_cast<uint16_t>(r + 432);
    words[3] = r;
  }

  // Carries out a code sent with opcode 4. Unknown codes are recorded and otherwise ignored; the
  // host gets the same answer for them.
  void Dsp(uint8_t code, double now) {
    dsp_history.push_back(code);
    switch (code) {
      case 0:
      case 1:
        acquiring = false;
        self_test_start.reset();
        break;
      case 6:
        // Ends the acquisition and starts the reload that Advance plays out. With reload_seconds
        // at 0 the launcher stays as it is.
        acquiring = false;
        if (scenario.reload_seconds > 0) {
          reload_start = now;
          reload_from_loaded = launcher_loaded;
          spent_launcher_read = launcher_emptied = false;
          empty_launcher_reads = 0;
        }
        break;
      case 7:
        xbt_choice = RecordKind::LoopResistance;
        break;
      case 8:
        xbt_choice = RecordKind::Xbt;
        break;
      case 9:
        // A skipped start is still answered as accepted, so the host finds out only because no
        // records come.
        if (starts_to_ignore > 0) {
          --starts_to_ignore;
        } else {
          StartAcquisition(xbt_choice, now);
        }
        break;
      case 10:
        StartAcquisition(RecordKind::Xsv, now);
        break;
      case 28:
        StartAcquisition(RecordKind::Axbt, now);
        break;
      case 27:
        StartAcquisition(RecordKind::Xcp, now);
        break;
      case 13:
        StartAcquisition(RecordKind::Xctd, now);
        break;
      case 37:
        // A ZR60 gathers ten frames into each ring record here; another unit writes them singly.
        StartAcquisition(RecordKind::Xctd, now, options.zr60 ? 10 : 1);
        break;
      case 40:
        StartAcquisition(RecordKind::Xctd, now, 10);
        break;
      case 101:
        StartAcquisition(RecordKind::Xcp, now);
        // Must follow StartAcquisition, which clears the flag.
        streaming = true;
        break;
      case 35:
        StartAcquisition(RecordKind::XctdAir, now);
        break;
      case 34:
        StartAcquisition(RecordKind::Xbp, now);
        break;
      case 3:
      case 14:
      case 32:
        acquiring = false;
        break;
      case 15:
        // Advance derives word 9 from this time; setting it to 0 here hides an earlier verdict
        // until then.
        self_test_start = now;
        words[9] = 0;
        words[11] = 1000, words[12] = 0, words[13] = 2000, words[14] = 0;
        break;
      case 18:
        PublishIdentity();
        break;
      default:
        break;
    }
  }

  // Reading never creates a page, so an untouched address costs no memory.
  uint8_t FlashByte(uint32_t address) const {
    auto it = flash.find(address / kFlashPage);
    return it == flash.end() ? 0xFF : it->second[address % kFlashPage];
  }

  // The reply to one command (under mutex).
  std::vector<uint8_t> Process(const std::array<uint8_t, 40>& c, double now) {
    // Low byte first: c[3] = 0x05 and c[4] = 0x40 address word 0x4005. Any 16-bit value is a valid
    // index, as the memory has 65536 words.
    const uint16_t address = static_cast<uint16_t>(c[3] | c[4] << 8);
    switch (c[0]) {
      case 1:
        words[address] = static_cast<uint16_t>(c[6] | c[7] << 8);
        // A host write to word 5 also moves the simulated launcher: 1 empties it, any other value
        // loads it.
        if (address == 5) launcher_loaded = words[5] != 1;
        return {c[6], c[7]};
      case 2: {
        uint16_t v = words[address];
        if (InRing(address)) ++ring_words_read;
        if (address == 5) LauncherRead(v);
        // Only this reply is altered, by its lowest bit; the stored word stays as written, and a
        // block read with opcode 11 shows it unchanged.
        if (scenario.threshold_mismatch && address >= 64 && address <= 73) v ^= 1;
        return {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8)};
      }
      // Reads c[5] consecutive words, low byte first, so 255 words give 510 bytes. Addresses past
      // 0xFFFF wrap to 0, and a count of 0 is refused with 0xFF.
      case 11: {
        const int n = c[5];
        if (n == 0) return {0xFF};
        std::vector<uint8_t> reply;
        for (int i = 0; i < n; ++i) {
          const uint16_t v = words[static_cast<uint16_t>(address + i)];
          if (InRing(static_cast<uint16_t>(address + i))) ++ring_words_read;
          if (static_cast<uint16_t>(address + i) == 5) LauncherRead(v);
          reply.push_back(static_cast<uint8_t>(v & 0xFF));
          reply.push_back(static_cast<uint8_t>(v >> 8));
        }
        return reply;
      }
      // The reply is always 512 bytes: words the FIFO cannot supply are filled with 1.
      case 3: {
        std::vector<uint8_t> reply;
        std::vector<uint16_t> block;
        for (size_t i = 0; i < kFifoBlockWords; ++i) {
          uint16_t v = 1;  // filler
          if (!fifo.empty()) {
            v = fifo.front();
            fifo.pop_front();
          }
          block.push_back(v);
          reply.push_back(static_cast<uint8_t>(v & 0xFF));
          reply.push_back(static_cast<uint8_t>(v >> 8));
        }
        // Logs the block as the host got it, filler included, but only while an XBP acquisition
        // runs.
        if (acquiring && source && source->Kind() == RecordKind::Xbp && records.size() < kLogCapacity)
          records.push_back(block);
        return reply;
      }
      case 4:
        // c[3] selects the target: 8 passes c[1] to the DSP, 0 writes c[2] to the control byte,
        // and others are refused.
        if (c[3] == 8) {
          Dsp(c[1], now);
          return {0};
        }
        if (c[3] == 0) {
          // Lighting the launch lamp gives the source the seconds since the acquisition began;
          // Advance then compares elapsed time with its launch time.
          if ((c[2] & 0x80) != 0 && acquiring && source) source->LaunchAfter(now - acquisition_start);
          control = c[2];
          control_history.push_back(control);
          if ((control & 0x01) == 0) acquiring = false;  // DSP held
          return {0};
        }
        return {0xFF};
      case 5:
        if (!program_switch || c[2] != 20) return {1};
        // Dropping every page erases the whole flash, since a missing page reads as 0xFF.
        flash.clear();
        return {0};
      case 6:
      // Opcode 6 programs and 8 compares. The high half of the address is in c[1] and c[2], the
      // low half in c[3] and c[4], each low byte first: 0x01, 0x00, 0x00, 0x20 give 0x00012000.
      case 8: {
        const uint32_t base =
            static_cast<uint32_t>(c[1] | c[2] << 8) << 16 | static_cast<uint32_t>(c[3] | c[4] << 8);
        const int n = c[5];
        // The data starts at c[7], so a 40-byte command has room for 33 bytes; more would read
        // past its end.
        if (!program_switch || n > 33) return {1};
        bool same = true;
        for (int i = 0; i < n; ++i) {
          const uint32_t a = base + static_cast<uint32_t>(i);
          if (c[0] == 6) {
            auto& page = flash[a / kFlashPage];
            if (page.empty()) page.assign(kFlashPage, 0xFF);
            // Programming can only clear bits, as in real flash: 0xF0 written over 0x3C leaves
            // 0x30. An erase is needed to set them again.
            page[a % kFlashPage] &= c[7 + i];
          } else if (FlashByte(a) != c[7 + i]) {
            same = false;
          }
        }
        // 0 means no difference was found; programming does not compare and so answers 0 once it
        // is allowed.
        return {static_cast<uint8_t>(same ? 0 : 1)};
      }
      case 7: {
        std::vector<uint8_t> reply(32, 0);
        reply[31] = program_switch ? 0x40 : 0x00;
        return reply;
      }
      case 9:
        return {version[0], version[1], version[2], version[3]};
      default:
        return {0xFF};
    }
  }

  // Takes the first armed fault that fits and uses up one of its count. Opcode 0 fits every
  // command; a fault with after_records set also needs a running acquisition that has produced
  // that many. List order therefore decides between two that fit.
  std::optional<WireFault> PickFault(uint8_t opcode) {
    const uint64_t produced = source ? source->Produced() : 0;
    for (auto& armed : faults) {
      if (armed.left <= 0) continue;
      if (armed.fault.opcode != 0 && armed.fault.opcode != opcode) continue;
      if (armed.fault.after_records > 0 && (!acquiring || produced < armed.fault.after_records)) continue;
      --armed.left;
      ++faults_applied;
      return armed.fault;
    }
    return std::nullopt;
  }

  // ---- Server thread
  bool Pause(int ms) {
    // Sleeps in 2 ms slices, so that Stop need not wait out a long delay.
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (!stopping && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return !stopping;
  }

  // A held reply waits for the host to give up on it: its end of the connection closes (input or a hang-up
  // on it), another connection waits to be taken, or the host sends more on this one. False when the unit
  // stops first.
  bool HoldUntilTheHostGivesUp() {
    while (!stopping) {
      if (conn_fd < 0) return true;
      // On a serial line there is no listening socket, and only the first entry is polled.
      pollfd fds[2] = {{conn_fd, POLLIN, 0}, {listen_fd, POLLIN, 0}};
      const nfds_t count = listen_fd >= 0 ? 2 : 1;
      if (::poll(fds, count, 2) <= 0) continue;
      // The input is left unread, and a waiting connection is not accepted here; Loop deals with
      // both on its next turn.
      if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) return true;
      if (count == 2 && (fds[1].revents & POLLIN)) return true;
    }
    return false;
  }

  // Writes everything, resuming after partial writes, with 2 s for the whole. An error or a full
  // buffer after that time closes the connection, so a host that stops reading cannot hold the
  // server thread for ever.
  bool SendAll(const uint8_t* data, size_t size) {
    size_t sent = 0;
    const auto until = Clock::now() + std::chrono::milliseconds(2000);
    while (sent < size && conn_fd >= 0) {
      // A serial line is no socket and needs write. For TCP, MSG_NOSIGNAL turns a vanished host
      // into an error return; otherwise SIGPIPE would end the process.
      const ssize_t n = serial ? ::write(conn_fd, data + sent, size - sent)
                               : ::send(conn_fd, data + sent, size - sent, MSG_NOSIGNAL);
      if (n > 0) {
        sent += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) && Clock::now() < until) {
        pollfd p{conn_fd, POLLOUT, 0};
        ::poll(&p, 1, 10);
        continue;
      }
      CloseFd(conn_fd);
      return false;
    }
    return true;
  }

  // The unit answers a FIFO read once it holds a whole block, or after a short while: answering at once with
  // filler would make every read of a fast host a packet of its own, thousands a second on loopback.
  void AwaitFifoBlock() {
    if (options.time_scale <= 0) return;  // a manual clock only moves when the test moves it
    const auto until = Clock::now() + std::chrono::milliseconds(kFifoAnswerWaitMs);
    while (!stopping && Clock::now() < until) {
      {
        // Locked anew on each turn and released before the sleep, so getters and setters are not
        // held up during the wait.
        std::lock_guard lock(mutex);
        if (!acquiring || !source || source->Kind() != RecordKind::Xbp) return;
        Advance(NowLocked());
        if (fifo.size() >= kFifoBlockWords) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // Runs one command: time first, then the reply, then the choice of a fault, all under one lock.
  // The fault changes only the delivery, so the command has taken effect even when the host gets
  // no answer.
  void Serve(const std::array<uint8_t, 40>& command) {
    std::vector<uint8_t> reply;
    std::optional<WireFault> fault;
    // Before the lock below, because the wait takes the same mutex, which is not recursive.
    if (command[0] == 3) AwaitFifoBlock();
    {
      std::lock_guard lock(mutex);
      // On a manual clock each command costs time. With 0.01 s per command and 0.5 s per reading
      // command, one sent during a loop resistance run moves the clock by 0.51 s while the slow
      // ones last.
      if (options.time_scale <= 0) {
        clock_offset += clock_per_command;
        if (slow_reading_commands > 0 && acquiring && source && source->Kind() == RecordKind::LoopResistance) {
          clock_offset += clock_per_reading_command;
          --slow_reading_commands;
        }
      }
      const double now = NowLocked();
      // Brings the memory up to now before the command reads it.
      Advance(now);
      ++command_count;
      if (commands.size() < kLogCapacity) commands.push_back({command, now});
      // Done before Process, so that a new code 101 starts a fresh stream instead of being ended
      // here.
      if (streaming) {  // any command ends the stream it asked for
        streaming = false;
        acquiring = false;
      }
      // Compared after Process to tell whether this read logged a block; only then is there an
      // index to mark as faulted.
      const size_t recorded = records.size();
      reply = Process(command, now);
      fault = PickFault(command[0]);
      if (fault && command[0] == 3 && records.size() > recorded)
        faulted_fifo_blocks.push_back(records.size() - 1);
    }
    if (!fault) {
      SendAll(reply.data(), reply.size());
      return;
    }
    switch (fault->kind) {
      case WireFault::Kind::Silent:
        return;
      case WireFault::Kind::Close:
        CloseFd(conn_fd);
        return;
      case WireFault::Kind::Short:
        // Every reply has at least one byte, so the size cannot fall below 0; a one-byte reply
        // sends nothing.
        SendAll(reply.data(), reply.size() - 1);
        return;
      case WireFault::Kind::Long: {
        std::vector<uint8_t> longer = reply;
        // The extra bytes run 0xA5, 0xA4, 0xA7 and so on.
        for (int i = 0; i < fault->extra_bytes; ++i) longer.push_back(static_cast<uint8_t>(0xA5 ^ i));
        SendAll(longer.data(), longer.size());
        return;
      }
      case WireFault::Kind::Late:
        // A held fault ignores delay_ms. If the unit stops during the wait, the reply is dropped.
        if (fault->held ? HoldUntilTheHostGivesUp() : Pause(fault->delay_ms))
          SendAll(reply.data(), reply.size());
        return;
      case WireFault::Kind::Split: {
        // A 512-byte reply goes out as 256 and 256. A one-byte reply goes out whole and has no
        // second part.
        const size_t first = std::max<size_t>(1, reply.size() / 2);
        if (SendAll(reply.data(), first) && first < reply.size() &&
            (fault->held ? HoldUntilTheHostGivesUp() : Pause(fault->delay_ms)))
          SendAll(reply.data() + first, reply.size() - first);
        return;
      }
    }
  }

  void AnswerDiscovery() {
    // Larger than a valid request, because recvfrom cuts a datagram to the buffer: with 4 bytes a
    // longer one would pass for valid.
    uint8_t request[64];
    sockaddr_in from{};
    socklen_t from_size = sizeof from;
    const ssize_t n =
        ::recvfrom(udp_fd, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &from_size);
    if (n != 4 || request[0] != 0) return;
    if ((ntohl(from.sin_addr.s_addr) >> 24) != 127) return;  // loopback peers only
    std::array<uint8_t, 112> reply{};
    sockaddr_in self{};
    ::inet_pton(AF_INET, options.address.c_str(), &self.sin_addr);
    {
      std::lock_guard lock(mutex);
      reply[0] = 1;
      reply[1] = options.dhcp ? 0 : 1;
      // Echoes two request bytes, so the asker can match the answer to its question.
      reply[2] = request[2];
      reply[3] = request[3];
      std::copy(options.mac.begin(), options.mac.end(), reply.begin() + 14);
      std::memcpy(reply.data() + 20, &self.sin_addr, 4);
      std::copy(options.subnet_mask.begin(), options.subnet_mask.end(), reply.begin() + 24);
      std::copy(options.gateway.begin(), options.gateway.end(), reply.begin() + 28);
      // At most 17 characters from byte 32; the array starts as zeros, so a zero always follows
      // the text.
      std::memcpy(reply.data() + 32, options.model_text.data(),
                  std::min<size_t>(options.model_text.size(), 17));
    }
    ::sendto(udp_fd, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), from_size);
  }

  // The server thread. Each turn waits at most 2 ms, advances the unit, sends any frames, then
  // takes a new connection, discovery or input. The short wait lets records appear even when the
  // host is silent.
  void Loop() {
    const auto deadline = real_start + std::chrono::duration<double>(options.max_run_seconds);
    std::vector<uint8_t> buffer(4096);
    while (!stopping && Clock::now() < deadline) {
      pollfd fds[4];
      int count = 0;
      fds[count++] = {wake_fd, POLLIN, 0};
      // On a serial line this is -1, which poll skips and reports with no events.
      fds[count++] = {listen_fd, POLLIN, 0};
      const int udp_index = udp_fd >= 0 ? count : -1;
      if (udp_fd >= 0) fds[count++] = {udp_fd, POLLIN, 0};
      const int conn_index = conn_fd >= 0 ? count : -1;
      if (conn_fd >= 0) fds[count++] = {conn_fd, POLLIN, 0};
      ::poll(fds, static_cast<nfds_t>(count), 2);
      // Filled under the lock and sent after it, as sending can block for up to 2 s.
      std::vector<uint8_t> frames;
      {
        std::lock_guard lock(mutex);
        Advance(NowLocked());
        for (; streaming && streamed < records.size(); ++streamed) {
          // A copy, so that the altered index goes out on the wire while Records still shows the
          // true one.
          std::vector<uint16_t> record = records[streamed];
          const auto at = static_cast<int64_t>(streamed);
          if (at == scenario.far_index_at_record && record.size() >= 2) {
            // The index is in the first two words, high word first: 7 becomes 100007, sent as
            // 0x0001 and 0x86A7.
            const uint32_t far = ((static_cast<uint32_t>(record[0]) << 16) | record[1]) + 100000;
            record[0] = static_cast<uint16_t>(far >> 16);
            record[1] = static_cast<uint16_t>(far & 0xFFFF);
          }
          const std::vector<uint8_t> frame = Zr60XcpFrame(record);
          frames.insert(frames.end(), frame.begin(), frame.end());
          if (at == scenario.repeat_frame_at_record) frames.insert(frames.end(), frame.begin(), frame.end());
        }
        if (scenario.stream_unasked && conn_fd >= 0) {
          // Counted in simulated time from SetScenario: after 2.5 s 250 frames are due. Those not
          // yet sent stay due, so a host that connects late first gets the backlog.
          const double due = (NowLocked() - unasked_start) * kUnaskedFramesPerSecond;
          // A bounded burst per turn, so that commands are still read between them.
          for (int burst = 0; burst < 32 && static_cast<double>(unasked_sent) < due; ++burst, ++unasked_sent) {
            std::vector<uint16_t> record(22, 0);
            record[0] = static_cast<uint16_t>(unasked_sent >> 16);
            record[1] = static_cast<uint16_t>(unasked_sent & 0xFFFF);
            const std::vector<uint8_t> frame = Zr60XcpFrame(record);
            frames.insert(frames.end(), frame.begin(), frame.end());
          }
        }
      }
      if (!frames.empty() && conn_fd >= 0) SendAll(frames.data(), frames.size());
      if (fds[1].revents & POLLIN) {
        const int fd = ::accept(listen_fd, nullptr, nullptr);
        if (fd >= 0) {
          CloseFd(conn_fd);  // the newest connection wins
          conn_fd = fd;
          // A blocking socket would get round the time limit in SendAll.
          SetNonBlocking(conn_fd);
          // Sends small replies at once instead of letting TCP hold them back to join them with
          // later data.
          int one = 1;
          ::setsockopt(conn_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
          // Half a command from the previous host must not be joined to the first bytes of this
          // one.
          pending_input.clear();
          ++connections;
          // The poll results still describe the old connection, so they must not be used for the
          // new one.
          continue;
        }
      }
      if (udp_index >= 0 && (fds[udp_index].revents & POLLIN)) AnswerDiscovery();
      if (conn_index >= 0 && (fds[conn_index].revents & (POLLIN | POLLHUP | POLLERR))) {
        const ssize_t n = serial ? ::read(conn_fd, buffer.data(), buffer.size())
                                 : ::recv(conn_fd, buffer.data(), buffer.size(), 0);
        // 0 means the host closed its end; the three errno values only mean that nothing can be
        // read now.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
          CloseFd(conn_fd);
          continue;
        }
        if (n > 0) pending_input.insert(pending_input.end(), buffer.begin(), buffer.begin() + n);
        // Looked for before the cut into commands. Once seen, the flag stays set and all later
        // input is discarded, on new connections too.
        if (TakeUpdateCommand(pending_input)) update_requested = true;
        if (update_requested) pending_input.clear();  // the boot loader waits for its programmer
        size_t used = 0;
        // Of 100 bytes two commands are served and 20 wait for more. A fault may close the
        // connection within Serve, which ends the loop.
        while (pending_input.size() - used >= 40 && conn_fd >= 0 && !stopping) {
          std::array<uint8_t, 40> command;
          std::copy_n(pending_input.begin() + static_cast<std::ptrdiff_t>(used), 40, command.begin());
          used += 40;
          Serve(command);
        }
        pending_input.erase(pending_input.begin(), pending_input.begin() + static_cast<std::ptrdiff_t>(used));
        if (conn_fd < 0) pending_input.clear();
      }
    }
    // The thread ends here after Stop or at the time limit. It stays joinable, so Stop is still
    // needed after Running turns false.
    CloseFd(conn_fd);
    running = false;
  }
};

// Opens nothing and starts no thread, so the setters can prepare the unit before Start.
UnitSimulator::UnitSimulator(SimulatorOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// The thread uses Impl and must be joined before it is destroyed.
UnitSimulator::~UnitSimulator() { Stop(); }

// Opens the line or the sockets, then starts the server thread; it throws when one cannot be
// opened. A second call before Stop changes nothing and returns the same port.
uint16_t UnitSimulator::Start() {
  Impl& d = *impl_;
  if (d.thread.joinable()) return d.port;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  if (::inet_pton(AF_INET, d.options.address.c_str(), &address.sin_addr) != 1 ||
      (ntohl(address.sin_addr.s_addr) >> 24) != 127)
    throw std::runtime_error("the unit simulator binds loopback addresses only, not \"" + d.options.address +
                             "\"");
  auto open_socket = [&](int type, uint16_t port) {
    const int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0) throw SystemError("socket");
    // Lets a restarted simulator bind its port while old connections are still in TIME_WAIT.
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a = address;
    a.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      // Built before close, which could change errno.
      const auto error = SystemError("bind " + d.options.address + ":" + std::to_string(port));
      ::close(fd);
      throw error;
    }
    socklen_t size = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    SetNonBlocking(fd);
    // Port 0 lets the system choose, so the number is the one getsockname reported.
    return std::pair<int, uint16_t>(fd, ntohs(a.sin_port));
  };
  try {
    if (!d.options.serial_device.empty()) {
      // The line takes the place of an accepted connection; Loop then serves it with no listening
      // socket.
      d.conn_fd = OpenSerialLine(d.options.serial_device);
      if (d.conn_fd < 0) throw SystemError("open " + d.options.serial_device);
      d.serial = true;
      d.options.zr60 = true;
      d.port = 0;
    } else {
      std::tie(d.listen_fd, d.port) = open_socket(SOCK_STREAM, d.options.port);
      if (::listen(d.listen_fd, 4) != 0) throw SystemError("listen");
    }
    if (d.options.discovery_port >= 0)
      std::tie(d.udp_fd, d.discovery_port) =
          open_socket(SOCK_DGRAM, static_cast<uint16_t>(d.options.discovery_port));
    d.wake_fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (d.wake_fd < 0) throw SystemError("eventfd");
  } catch (...) {
    CloseFd(d.listen_fd);
    CloseFd(d.udp_fd);
    throw;
  }
  {
    std::lock_guard lock(d.mutex);
    // Simulated time and the run limit count from here, not from construction.
    d.real_start = Clock::now();
    d.SyncLauncherWord();
  }
  // Both flags are set before the thread exists: set later, they could undo what a quick Loop or
  // Stop had written.
  d.stopping = false;
  d.running = true;
  d.thread = std::thread([&d] { d.Loop(); });
  return d.port;
}

// Does nothing when the thread was never started or is already joined, so it can be called
// repeatedly.
void UnitSimulator::Stop() {
  Impl& d = *impl_;
  if (!d.thread.joinable()) return;
  d.stopping = true;
  const uint64_t one = 1;
  // Wakes the poll; stopping is already set, so the woken loop sees it and ends.
  [[maybe_unused]] ssize_t ignored = ::write(d.wake_fd, &one, sizeof one);
  // The descriptors may be closed only after the join, since until then the thread still polls
  // them.
  d.thread.join();
  CloseFd(d.listen_fd);
  CloseFd(d.udp_fd);
  CloseFd(d.wake_fd);
}

bool UnitSimulator::Running() const { return impl_->running; }
// Set before the thread starts and constant while it runs, so it is read without the mutex.
uint16_t UnitSimulator::Port() const { return impl_->port; }
uint16_t UnitSimulator::DiscoveryPort() const { return impl_->discovery_port; }

// Replaces all armed faults, including those from AddFault, which must therefore be called
// afterwards. The count of applied faults runs on.
void UnitSimulator::SetScenario(const Scenario& scenario) {
  std::lock_guard lock(impl_->mutex);
  impl_->scenario = scenario;
  impl_->starts_to_ignore = scenario.ignore_start_commands;
  impl_->unasked_start = impl_->NowLocked();
  impl_->unasked_sent = 0;
  impl_->faults.clear();
  for (const auto& f : scenario.faults) impl_->faults.push_back({f, f.count});
}

void UnitSimulator::SetIdentity(const Identity& identity) {
  std::lock_guard lock(impl_->mutex);
  impl_->identity = identity;
}

void UnitSimulator::SetFirmwareVersion(const std::array<uint8_t, 4>& version) {
  std::lock_guard lock(impl_->mutex);
  impl_->version = version;
}

void UnitSimulator::SetLauncherLoaded(bool loaded) {
  std::lock_guard lock(impl_->mutex);
  impl_->launcher_loaded = loaded;
  // Cancels a running reload, which would otherwise change the launcher again.
  impl_->reload_start.reset();
  impl_->SyncLauncherWord();
}

void UnitSimulator::SetProgramSwitch(bool program) {
  std::lock_guard lock(impl_->mutex);
  impl_->program_switch = program;
}

void UnitSimulator::AddFault(const WireFault& fault) {
  std::lock_guard lock(impl_->mutex);
  impl_->faults.push_back({fault, fault.count});
}

void UnitSimulator::AdvanceClock(double sim_seconds) {
  std::lock_guard lock(impl_->mutex);
  // A negative step is ignored, so the clock cannot be turned back. Advancing here makes the new
  // records visible to the getters without a command.
  impl_->clock_offset += std::max(0.0, sim_seconds);
  impl_->Advance(impl_->NowLocked());
}

// Takes effect only on a manual clock, that is with time_scale at 0 or less.
void UnitSimulator::SetClockPerCommand(double sim_seconds) {
  std::lock_guard lock(impl_->mutex);
  impl_->clock_per_command = std::max(0.0, sim_seconds);
}

void UnitSimulator::SetClockPerReadingCommand(double sim_seconds, uint64_t commands) {
  std::lock_guard lock(impl_->mutex);
  impl_->clock_per_reading_command = std::max(0.0, sim_seconds);
  // Counts down only for commands during a loop resistance acquisition; others leave it unchanged.
  impl_->slow_reading_commands = commands;
}

uint64_t UnitSimulator::RingWordsRead() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->ring_words_read;
}

uint64_t UnitSimulator::CommandCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->command_count;
}

// Changes the raw word only. Unlike a host write, word 5 set here does not move the launcher, and
// its next update overwrites the value.
void UnitSimulator::WriteWord(uint16_t address, uint16_t value) {
  std::lock_guard lock(impl_->mutex);
  impl_->words[address] = value;
}

double UnitSimulator::SimTime() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->NowLocked();
}

uint16_t UnitSimulator::ReadWord(uint16_t address) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->words[address];
}

uint8_t UnitSimulator::ControlByte() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->control;
}
bool UnitSimulator::DspRunning() const { return (ControlByte() & 0x01) != 0; }
bool UnitSimulator::ReloadLamp() const { return (ControlByte() & 0x40) != 0; }
bool UnitSimulator::LaunchLamp() const { return (ControlByte() & 0x80) != 0; }
bool UnitSimulator::LaunchedLamp() const { return (ControlByte() & 0x20) != 0; }

bool UnitSimulator::LauncherLoaded() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->launcher_loaded;
}

bool UnitSimulator::Acquiring() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->acquiring;
}

// Stays true after the acquisition ends, until the next one starts.
bool UnitSimulator::Launched() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->launched;
}

double UnitSimulator::LaunchSeconds() const {
  std::lock_guard lock(impl_->mutex);
  // Infinity before the first acquisition, so a comparison with the clock never reports a launch.
  return impl_->source ? impl_->source->LaunchTime() : std::numeric_limits<double>::infinity();
}

std::vector<uint8_t> UnitSimulator::DspCodes() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->dsp_history;
}

std::vector<uint8_t> UnitSimulator::ControlBytes() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->control_history;
}

// Stops growing at kLogCapacity, while CommandCount goes on counting.
std::vector<ReceivedCommand> UnitSimulator::Commands() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->commands;
}

std::vector<std::vector<uint16_t>> UnitSimulator::Records() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->records;
}

// Counts what the source produced, so a ring record of ten frames adds 10 and Records can be
// shorter.
uint64_t UnitSimulator::RecordCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->source ? impl_->source->Produced() : 0;
}

std::vector<uint8_t> UnitSimulator::Flash(uint32_t address, size_t count) const {
  std::lock_guard lock(impl_->mutex);
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < count; ++i) bytes.push_back(impl_->FlashByte(address + static_cast<uint32_t>(i)));
  return bytes;
}

// Counts accepted TCP connections; a serial line leaves it at 0.
int UnitSimulator::Connections() const { return impl_->connections; }
bool UnitSimulator::UpdateRequested() const { return impl_->update_requested; }

// The indexes fit Records of the same acquisition only; a new start empties both.
std::vector<size_t> UnitSimulator::FaultedFifoBlocks() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->faulted_fifo_blocks;
}

int UnitSimulator::FaultsApplied() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->faults_applied;
}

}  // namespace unitsim
