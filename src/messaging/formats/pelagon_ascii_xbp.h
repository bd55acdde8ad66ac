#pragma once
#include <cstdint>
#include <ostream>
#include <vector>

class CBasicTextHelper;
class CDataSet;
class CPelagonASCIIMessaging;

// What the shared XBP code asks of a format's XBP session.
class CPelagonASCIIXBPSession {
 public:
  virtual ~CPelagonASCIIXBPSession() = default;
  // The header, worded by a display mode or a save mode.
  virtual void WriteXBPHeader(CBasicTextHelper& helper, std::uint32_t mode) = 0;
  // One line of the drop's reduced-by-ten records (channels 5010 to 5014).
  virtual void WriteReducedLine(CBasicTextHelper& helper, std::uint32_t index) = 0;
  // One line of the drop's full-rate records.
  virtual void WriteCompleteLine(CBasicTextHelper& helper, std::uint32_t index) = 0;
};

// Decides which XBP lines are shown or transmitted (the inflection points of the deceleration profile, or
// the reduced-by-ten records) and which are saved to a file (inflection points, reduced or complete).
class CPelagonASCIIXBPHelper {
 public:
  static constexpr unsigned kMaximumPoints = 200;
  static constexpr double kTolerance = 0.1;

  CPelagonASCIIXBPHelper(CPelagonASCIIXBPSession& session, CPelagonASCIIMessaging& service, CDataSet& dataSet)
      : session(session), service(service), dataSet(dataSet) {}

  void Reset();
  // Computes the displayed points once the drop's launch and end are known (and only then counts them as
  // computed), when the display mode asks for them.
  void Update();
  bool IsComputed() const { return computed; }
  const std::vector<std::uint32_t>& GetPoints() const { return points; }
  void WriteDisplayLine(CBasicTextHelper& helper, std::uint32_t index);
  void WriteInflectionPointLine(CBasicTextHelper& helper, std::uint32_t index);
  // False (list untouched) while the launch or the end of the drop, or a column, is not known.
  bool ComputeInflectionPoints(std::vector<std::uint32_t>& list);
  void SaveToFile(std::ostream& stream);
  std::uint32_t GetDecelerationPointCount();

 private:
  void SaveInflectionPoints(CBasicTextHelper& helper);
  void SaveReducedByTen(CBasicTextHelper& helper);
  void SaveComplete(CBasicTextHelper& helper);

  bool computed = false;
  std::vector<std::uint32_t> points;
  CPelagonASCIIXBPSession& session;
  CPelagonASCIIMessaging& service;
  CDataSet& dataSet;
};
