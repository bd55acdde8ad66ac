#pragma once
#include <string>

// The one exception type of the geomagnetic field model. It stands outside the CError tree on purpose:
// callers that compute a field catch it by its own type, and the message is all a handler can inspect.
// Thrown by value; each setter replaces the whole message.
class CMagneticFieldError {
 public:
  CMagneticFieldError() = default;

  std::string GetMessage() const { return message_; }

  void SetCorruptRecord(int line);
  void SetNoModels(const std::string& path);
  // An empty path gives "the model name was not specified."
  void SetOpenFailed(const std::string& path);
  void SetLatitudeOutOfRange(double latitude);
  void SetTooCloseToPole(double latitude);
  void SetLongitudeOutOfRange(double longitude);
  void SetAltitudeOutOfRange(double altitude);
  void SetYearOutOfRange(int year);
  void SetMonthOutOfRange(int month);
  void SetDayOutOfRange(int day);

 private:
  std::string message_;
};
