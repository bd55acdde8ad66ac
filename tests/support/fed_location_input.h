#pragma once
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "devices/device.h"
#include "location/location_input.h"
#include "location/location_input_record.h"
#include "support/nmea_sentence.h"

namespace pelagon_test {

// A location input device that opens without a port: the input is switched on while it is open.
class CPortlessLocationDevice : public CDevice {
 public:
  bool Open() override { return open = true; }
  void Close() override { open = false; }
  bool IsOpen() override { return open; }
  bool Write(const char*, unsigned, bool, unsigned) override { return false; }
  bool WriteAndWaitReply(const char*, unsigned, const platform::EventHandle&, unsigned) override { return false; }
  void Reserved1() override {}
  void Reserved2() override {}
  unsigned GetParseBufferData() override { return 0; }
  CDeviceConfiguration* GetConfiguration() override { return nullptr; }
  bool open = false;
};

// The program's own location input fed by a test: switched on through a device without a port, and each fix
// handed to its text-file path as a GGA position and a DPT depth, arrived as many seconds ago as the test
// says on the input's own clock (which stands still between fixes). No fix until one is given.
class CFedLocationInput {
 public:
  CFedLocationInput() {
    SetLocationInputClock([this] { return now; });
  }
  // The input may already be gone with its program: it is left as it is.
  ~CFedLocationInput() { SetLocationInputClock({}); }
  CFedLocationInput(const CFedLocationInput&) = delete;
  CFedLocationInput& operator=(const CFedLocationInput&) = delete;

  // Takes over the input: cleared, serial, GGA and DPT accepted, switched on.
  void Attach(CLocationInput& location) {
    input = &location;
    input->SetDeviceFactory([](CDeviceConfiguration&, CParser*) { return new CPortlessLocationDevice; });
    input->Disable();
    input->ClearRecords();
    input->SetSerialInput();
    input->EnableGGA();
    input->EnableDPT();
    input->Enable();
  }
  void SetEnabled(bool on) {
    if (on)
      input->Enable();
    else
      input->Disable();
  }
  void SetFix(double latitude, double longitude, double oceanDepth, double depthOffset, double age = 0.0) {
    now = kBase - boost::posix_time::seconds(static_cast<long>(age));
    std::istringstream stream(Sentence("GPGGA,142509.00," + Coordinate(latitude, 2, 'N', 'S') + "," +
                                       Coordinate(longitude, 3, 'E', 'W') + ",1,09,0.9,12.5,M,,M,,") +
                              "\r\n" + Sentence("SDDPT," + Number(oceanDepth) + "," + Number(depthOffset)) + "\r\n");
    input->ParseStream(stream);
    now = kBase;
  }

 private:
  // Degrees and minutes with enough decimals that the degrees come back as given.
  static std::string Coordinate(double value, int degreeDigits, char positive, char negative) {
    const double magnitude = std::fabs(value);
    const double degrees = std::floor(magnitude);
    char text[40];
    std::snprintf(text, sizeof text, "%0*d%010.7f,%c", degreeDigits, static_cast<int>(degrees),
                  (magnitude - degrees) * 60.0, value < 0 ? negative : positive);
    return text;
  }
  static std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
  }

  inline static const boost::posix_time::ptime kBase{boost::gregorian::date(2024, 3, 7),
                                                      boost::posix_time::time_duration(14, 25, 9)};
  boost::posix_time::ptime now = kBase;
  CLocationInput* input = nullptr;
};

}  // namespace pelagon_test
