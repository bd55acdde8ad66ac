#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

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
      {[] {
         errno = 64;
         return std::make_shared<CSetCommStateError>();
       }, "set comm state error"},
      {[] {
         errno = 64;
         return std::make_shared<CSetCommTimeoutError>();
       }, "set comm timeouts error"},
      {[] {
         errno = 64;
         return std::make_shared<CSetupCommError>();
       }, "setup comm error"},
      {[] {
         errno = 64;
         return std::make_shared<CSetCommMaskError>();
       }, "set comm mask error"},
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

// The set-up errors always take errno, right after the failing call; the base and the read error can also be
// given a code, the receive-buffer error only so.
TEST(SerialPortErrors, WhichConstructorsTakeTheCode) {
  EXPECT_FALSE((std::is_constructible_v<CSetCommTimeoutError, int>));
  EXPECT_FALSE((std::is_constructible_v<CSetupCommError, int>));
  EXPECT_FALSE((std::is_constructible_v<CSetCommStateError, int>));
  EXPECT_FALSE((std::is_constructible_v<CSetCommMaskError, int>));
  EXPECT_TRUE((std::is_default_constructible_v<CReadOverlappedIOFailedError> &&
               std::is_constructible_v<CReadOverlappedIOFailedError, int>));
  EXPECT_TRUE((std::is_default_constructible_v<CZR40SerialPortError> &&
               std::is_constructible_v<CZR40SerialPortError, int>));
  EXPECT_FALSE(std::is_default_constructible_v<CCheckRXBufferFailedError>);
}

}  // namespace
