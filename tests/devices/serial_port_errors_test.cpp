#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "devices/comm_serial_errors.h"
#include "devices/device_serial_errors.h"

namespace {

// Each serial port error shows its own first line, then the code's two lines; all are caught as serial
// errors, the base included.
TEST(SerialPortErrors, OwnLineThenTheCode) {
  struct Case {
    std::function<std::shared_ptr<CSerialError>()> make;
    const char* first;
  };
  const Case cases[] = {
      {[] { return std::make_shared<CZR40SerialPortError>(64); }, "serial port communications error"},
      {[] { return std::make_shared<CReadOverlappedIOFailedError>(64); }, "serial read overlapped io failed"},
      {[] { return std::make_shared<CCheckRXBufferFailedError>(64); }, "check serial rx buffer failed"},
      {[] { return std::make_shared<CSetCommStateError>(64); }, "set comm state error"},
      {[] { return std::make_shared<CSetCommTimeoutError>(64); }, "set comm timeouts error"},
      {[] { return std::make_shared<CSetupCommError>(64); }, "setup comm error"},
      {[] { return std::make_shared<CSetCommMaskError>(64); }, "set comm mask error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    const std::shared_ptr<CSerialError> error = c.make();
    const auto lines = error->Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], c.first);
    EXPECT_EQ(lines[1], "windows error id: 64");
    auto* serial = dynamic_cast<CZR40SerialPortError*>(error.get());
    ASSERT_NE(serial, nullptr);
    EXPECT_EQ(serial->GetErrorDescription(), c.first);
  }
}

}  // namespace
