// The legacy ZR40 USB units: the register sequences that stand for each 40-byte command, the flash status
// waits, the probe, and the commands that cannot be carried out, over a register-level fake of the driver
// library.
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "acquisition/legacyusb/zr40_usb_arstech.h"
#include "acquisition/legacyusb/zr40_usb_arstech_driver.h"
#include "acquisition/legacyusb/zr40_usb_arstech_library.h"
#include "acquisition/legacyusb/zr40_usb_arstech_transport.h"

namespace {

// Devices on the library's ports 0x0C00 + register: a dual-port RAM, a control status word, a flash that
// is ready (or never), and a FIFO. Every write is logged as "n:register=value".
class FakeLegacyLibrary : public CLegacyUSBLibrary {
 public:
  // State of one device. Writes to registers 8 and 10 set address and page, and later RAM and
  // flash accesses go to the cell these two select, so a caller must set them before it touches
  // register 2 or 6.
  struct Device {
    bool present = false;
    std::uint16_t page = 0, address = 0;
    std::map<std::uint32_t, std::uint16_t> ram;
    std::map<std::uint32_t, std::uint8_t> flash;
    bool flashReady = true;
    int flashStatusReads = 0;
    std::uint16_t control = 0x1234;
    // Decides what register 6 does next. With 0 or 0xFF a read returns the flash byte; with 0x40
    // the next write is the data byte; with any other value a read returns the status.
    std::uint16_t pendingFlashCommand = 0;
  };
  std::uint16_t DrvOpen(std::uint8_t n) override {
    // Logged before presence is looked up, so a test can prove that a device was not even tried.
    opens.push_back(n);
    return devices[n].present ? 1 : 0;
  }
  std::uint16_t DrvClose(std::uint8_t n) override {
    closes.push_back(n);
    return 1;
  }
  // The value read is left in packet[0], where PacketBuffer exposes it; the return value tells
  // only whether the register is known. Registers are offsets from 0x0C00.
  std::uint16_t InW(std::uint16_t port, std::uint8_t n) override {
    Device& d = devices[n];
    switch (port - 0x0C00) {
      case 0: packet[0] = d.control; break;
      case 2: packet[0] = d.ram[(static_cast<std::uint32_t>(d.page) << 16) | d.address]; break;
      case 6:
        if (d.pendingFlashCommand == 0xFF || d.pendingFlashCommand == 0) {
          // A cell never programmed reads as 0xFF, like erased flash.
          packet[0] = d.flash.count(Key(d)) ? d.flash[Key(d)] : 0xFF;
        } else {
          // Counts each status poll, which lets a test measure how long the driver waits before it
          // gives up.
          ++d.flashStatusReads;
          packet[0] = d.flashReady ? 0x80 : 0x00;
        }
        break;
      default: return 0;
    }
    return 1;
  }
  std::uint16_t OutW(std::uint16_t port, std::uint16_t value, std::uint8_t n) override {
    Device& d = devices[n];
    const int reg = port - 0x0C00;
    writes.push_back(std::to_string(n) + ":" + std::to_string(reg) + "=" + std::to_string(value));
    switch (reg) {
      // A control write is logged but not stored, so reading register 0 keeps giving 0x1234.
      case 0: break;
      case 2: d.ram[(static_cast<std::uint32_t>(d.page) << 16) | d.address] = value; break;
      case 6:
        if (d.pendingFlashCommand == 0x40) {
          d.flash[Key(d)] = static_cast<std::uint8_t>(value);
          d.pendingFlashCommand = 0x41;  // programming: status follows
        } else {
          // Any value that is not a data byte becomes the pending command, so after an erase
          // command too, reads give the status until 0xFF is written.
          d.pendingFlashCommand = value;
        }
        break;
      case 8: d.address = value; break;
      case 10: d.page = value; break;
      default: return 0;
    }
    return 1;
  }
  std::uint16_t InFIFOW(std::uint16_t, std::uint16_t count, std::uint8_t) override {
    for (std::uint16_t i = 0; i < count; ++i) packet[i] = static_cast<std::uint16_t>(0x100 + i);
    return 1;
  }
  const std::uint16_t* PacketBuffer() const override { return packet.data(); }

  std::array<Device, 8> devices;
  std::array<std::uint16_t, 32768> packet{};
  std::vector<std::string> writes;
  std::vector<int> opens, closes;

 private:
  // Joins page and address into one flat key: page 4, address 0xFFFE gives 0x4FFFE, and page 5,
  // address 0 follows two keys later.
  static std::uint32_t Key(const Device& d) { return (static_cast<std::uint32_t>(d.page) << 16) | d.address; }
};

struct Sink : CLegacyUSBProbeSink {
  void AddLegacyUSBUnit(std::string serial, std::uint8_t n) override { found.push_back(serial + "@" + std::to_string(n)); }
  void OnLegacyUSBDeviceAbsent(std::uint8_t n) override { absent.push_back(n); }
  bool IsLegacyDeviceInUse(std::uint8_t n) override { return n == inUse; }
  std::vector<std::string> found;
  std::vector<int> absent;
  // -1 equals no device number, since these are unsigned: by default no device is in use.
  int inUse = -1;
};

class LegacyUSBTest : public ::testing::Test {
 protected:
  // The bytes not listed stay zero, so a command is always a full 40 bytes. The list must not be
  // longer than that.
  std::array<std::uint8_t, 40> Command(std::initializer_list<std::uint8_t> bytes) {
    std::array<std::uint8_t, 40> c{};
    std::size_t i = 0;
    for (std::uint8_t b : bytes) c[i++] = b;
    return c;
  }
  FakeLegacyLibrary library;
  std::vector<std::uint32_t> sleeps;
  // Pauses are recorded instead of waited for. The library and the list of sleeps stand above the
  // driver because members are built in the order of their declaration.
  CZR40USBARSTechDriver driver{library, [this](std::uint32_t ms) { sleeps.push_back(ms); }};
};

TEST_F(LegacyUSBTest, AProbeReadsSerialNumbersAndLeavesDevicesInUseAlone) {
  library.devices[3].present = true;
  // The serial number is two RAM words, high word first: 0x0001 and 0x2345 make 0x00012345, which
  // is 74565 in decimal.
  library.devices[3].ram[256] = 0x0001;
  library.devices[3].ram[257] = 0x2345;
  library.devices[5].present = true;
  Sink sink;
  sink.inUse = 5;
  ProbeLegacyUSBDevices(driver, sink);
  EXPECT_EQ(sink.found, std::vector<std::string>{"74565@3"});
  // Device 5 is in neither list: one in use is skipped, not reported as absent.
  EXPECT_EQ(sink.absent, (std::vector<int>{0, 1, 2, 4, 6, 7}));
  EXPECT_EQ(std::count(library.opens.begin(), library.opens.end(), 5), 0);  // a busy unit is never reset
  EXPECT_EQ(driver.GetDeviceText(8), "");
  // The initialisation: control 0x000E, 0x000F, then DSP 18 (RAM word 0, the pulse 0x0F00, 0x0700, 0x0F00).
  std::vector<std::string> init(library.writes.begin(), library.writes.begin() + 7);
  // The log holds decimal numbers: 3840 is 0x0F00 and 1792 is 0x0700. That it starts with device 3
  // also shows that the absent devices 0 to 2 got no register writes.
  EXPECT_EQ(init, (std::vector<std::string>{"3:0=14", "3:0=15", "3:10=0", "3:8=0", "3:2=18", "3:0=3840", "3:0=1792"}));
  EXPECT_EQ(sleeps, std::vector<std::uint32_t>{200});
}

TEST_F(LegacyUSBTest, CommandsBecomeRegisterSequences) {
  library.devices[2].present = true;
  ASSERT_TRUE(driver.OpenDevice(2));
  CZR40USBARSTechTransport transport(2, &driver);
  EXPECT_TRUE(transport.IsOpen());
  std::uint8_t response[600] = {};
  struct Case {
    const char* name;
    std::array<std::uint8_t, 40> command;
    std::uint32_t count;
  };
  library.devices[2].ram[0x1234] = 0xBEEF;
  // The last number is the response length expected. Addresses and values go low byte first: the
  // write puts 0x1234 at RAM address 0x0010. Commands that cannot be carried out here answer with
  // 0 bytes.
  const Case cases[] = {
      {"write word", Command({1, 0, 0, 0x10, 0x00, 2, 0x34, 0x12}), 1},
      {"read word", Command({2, 0, 0, 0x34, 0x12}), 2},
      {"ping: 16 control words", Command({7, 16}), 16},
      {"FIFO block", Command({3, 4}), 1},
      {"control byte", Command({4, 0, 0x0E, 0}), 1},
      {"block read: not here", Command({11, 0, 0, 0, 0, 20}), 0},
      {"firmware version: not here", Command({9}), 0},
  };
  // Nothing goes out on a line: the command count is left as the caller gave it.
  for (const Case& c : cases) {
    // Start values that no case expects, so a count left alone and a count set by the call can be
    // told apart.
    std::uint32_t commandCount = 12, responseCount = 99;
    transport.Transact(c.command.data(), commandCount, 1000, response, responseCount, 1000);
    EXPECT_EQ(responseCount, c.count) << c.name;
    EXPECT_EQ(commandCount, 12u) << c.name;
  }
  EXPECT_EQ(library.devices[2].ram[0x10], 0x1234);
  std::uint32_t commandCount = 40, responseCount = 2;
  const auto read = Command({2, 0, 0, 0x34, 0x12});
  // Sent again because later cases of the loop reused the response buffer. The word 0xBEEF comes
  // back low byte first.
  transport.Transact(read.data(), commandCount, 1000, response, responseCount, 1000);
  EXPECT_EQ(response[0], 0xEF);
  EXPECT_EQ(response[1], 0xBE);
  const auto fifo = Command({3, 4});
  transport.Transact(fifo.data(), commandCount, 1000, response, responseCount, 1000);
  // Bytes 6 and 7 are the fourth FIFO word, which the fake fills with 0x100 + 3 = 0x0103.
  EXPECT_EQ(response[6], 0x03);
  EXPECT_EQ(response[7], 0x01);
  EXPECT_FALSE(transport.SupportsLampControl());

  CZR40USBARSTechTransport unbound(&driver);
  EXPECT_FALSE(unbound.IsOpen());
  EXPECT_EQ(unbound.GetControlByteShadow(), 0);
  EXPECT_EQ(unbound.EmulateCommand(read.data(), response), 0u);
}

TEST_F(LegacyUSBTest, FlashWaitsAreBoundedAndProgrammingCrossesPages) {
  library.devices[1].present = true;
  ASSERT_TRUE(driver.OpenDevice(1));
  const std::uint8_t bytes[3] = {0xA1, 0xA2, 0xA3};
  // Two bytes fit before the page ends; the third must go to page 5, address 0, which the driver
  // reaches only by changing the page between bytes.
  ASSERT_TRUE(driver.ProgramFlash(4, 0xFFFE, 3, bytes, 1));
  EXPECT_EQ(library.devices[1].flash[(4u << 16) | 0xFFFE], 0xA1);
  EXPECT_EQ(library.devices[1].flash[(4u << 16) | 0xFFFF], 0xA2);
  EXPECT_EQ(library.devices[1].flash[(5u << 16) | 0x0000], 0xA3);
  EXPECT_TRUE(driver.VerifyFlash(4, 0xFFFE, 3, bytes, 1));
  const std::uint8_t other[3] = {0xA1, 0xA2, 0x00};
  // Only the byte beyond the page border differs, so the comparison has to follow the data into
  // page 5.
  EXPECT_FALSE(driver.VerifyFlash(4, 0xFFFE, 3, other, 1));

  library.devices[1].flashReady = false;
  library.devices[1].flashStatusReads = 0;
  EXPECT_FALSE(driver.ProgramFlash(0, 0, 1, bytes, 1));
  EXPECT_EQ(library.devices[1].flashStatusReads, 20);
  // The fake keeps adding to this counter, so it is cleared to measure the erase alone: 500 polls
  // at most, against 20 for one programmed byte.
  library.devices[1].flashStatusReads = 0;
  EXPECT_FALSE(driver.EraseFlashBlock(3, 1));
  EXPECT_EQ(library.devices[1].flashStatusReads, 500);
}

TEST(LegacyUSBUnit, IsBoundOnlyByAProbeAndRebindsWithoutARestart) {
  FakeLegacyLibrary library;
  CZR40USBARSTechDriver driver(library, [](std::uint32_t) {});
  CZR40USBARSTech unit(&driver);
  EXPECT_EQ(unit.GetTypeName(), "ZR40 Legacy USB");
  EXPECT_EQ(unit.GetFileExtension(), ".zr40_914067_3");
  // 0 is a valid device number, so a unit not yet bound must not match it.
  EXPECT_FALSE(unit.IsUSBDeviceNumber(0));
  unit.SetUSBDeviceNumber(6);
  EXPECT_TRUE(unit.IsUSBDeviceNumber(6));
}

// Without the maker's library nothing loads and no driver exists; asking again, or unloading what is not
// loaded, changes nothing.
TEST(LegacyUSBLibraryBinding, WithoutTheLibraryNothingLoads) {
  EXPECT_TRUE(IsNotWow64Process());
  for (int round = 0; round < 2; ++round) {
    EXPECT_FALSE(LoadLegacyUSBLibrary());
    EXPECT_FALSE(IsLegacyUSBLibraryLoaded());
    EXPECT_EQ(CZR40USBARSTechDriver::GetInstance(), nullptr);
    UnloadLegacyUSBLibrary();
  }
}

}  // namespace
