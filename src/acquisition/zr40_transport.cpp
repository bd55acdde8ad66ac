#include "acquisition/zr40_transport.h"

#include <memory>

#include "foundation/error.h"

std::uint32_t CZR40Transport::ExchangeOnce(const std::uint8_t* command, std::uint32_t& writeCount,
                                           std::uint32_t writeTimeoutMs, std::uint8_t* response,
                                           std::uint32_t& readCount, std::uint32_t readTimeoutMs) {
  ClearReadBuffer();
  writeCount = Write(command, writeCount, writeTimeoutMs);
  readCount = Read(response, readCount, readTimeoutMs);
  return readCount;
}

std::uint32_t CZR40Transport::ExchangeRepeatingOnce(const std::uint8_t* command, std::uint32_t& writeCount,
                                                    std::uint32_t writeTimeoutMs, std::uint8_t* response,
                                                    std::uint32_t& readCount, std::uint32_t readTimeoutMs) {
  const std::uint32_t writeAsked = writeCount;
  const std::uint32_t readAsked = readCount;
  std::shared_ptr<CNonFatalError> first;
  try {
    return ExchangeAttempt(command, writeCount, writeTimeoutMs, response, readCount, readTimeoutMs);
  } catch (const std::shared_ptr<CNonFatalError>& error) {
    first = error;
  }
  // The counts the first attempt left would send the second a command cut where a short write stopped, and
  // read an answer cut to what came before the failure: the second attempt asks the caller's counts again.
  writeCount = writeAsked;
  readCount = readAsked;
  try {
    return ExchangeAttempt(command, writeCount, writeTimeoutMs, response, readCount, readTimeoutMs);
  } catch (const std::shared_ptr<CNonFatalError>& second) {
    // The first attempt's lines come first, then the second's own; raised as a plain error so that a
    // handler of recoverable errors does not try a third time.
    second->AddMessages(*first);
    throw std::shared_ptr<CError>(second);
  }
}
