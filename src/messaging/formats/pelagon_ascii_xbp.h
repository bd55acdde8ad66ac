#pragma once
#include <cstdint>
#include <ostream>
#include <vector>

#include "messaging/formats/pelagon_ascii.h"
#include "messaging/formats/pelagon_ascii_session.h"

class CBasicTextHelper;
class CDataSet;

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

// The XBP session of a format, on top of the format's own session (FamilySession): the shown lines are the
// inflection points of the deceleration profile (all of them once the drop has ended) or the reduced-by-ten
// records; Save to File writes the drop anew by the save mode. The format's XBP session writes only its
// header and its lines.
template <class FamilySession>
class CPelagonASCIIXBPSessionOf : public FamilySession, public CPelagonASCIIXBPSession {
 public:
  template <class Service>
  CPelagonASCIIXBPSessionOf(Service* service, CDataSet* dataSet)
      : FamilySession(service, dataSet), xbp(*this, *service, *dataSet) {}

  void Reset() override {
    xbp.Reset();
    pointsWritten = false;
    FamilySession::Reset();
  }

  // The XBP display mode alone decides the lines: the Inflection Points data format would look for a
  // temperature profile an XBP drop lacks and show the header alone. Shown inflection points are written
  // all at once from the first: taken by record line number from the launch on, the points below the
  // launch index would never be shown, and those of a running drop never at all.
  void Update() override {
    xbp.Update();
    if (this->GetASCIIService()->IsXBPDisplayReducedByTen()) {
      this->UpdateSamples();
      return;
    }
    int launch = -1;
    this->GetDataSet()->GetAttributeInt(ProfileAttributes::kLaunchIndex, &launch);
    if (launch == -1 || GetPointCount() == 0) return;
    this->WriteHeaderOnce();
    if (!xbp.IsComputed() || pointsWritten) return;
    for (std::uint32_t point : xbp.GetPoints()) WriteReducedLine(this->GetLineHelper(), point);
    pointsWritten = true;
  }

  void WriteRecords(std::ostream& stream) override { xbp.SaveToFile(stream); }
  std::uint32_t GetPointCount() override { return xbp.GetDecelerationPointCount(); }

  void WriteHeaderBlock(CBasicTextHelper& helper) override {
    WriteXBPHeader(helper, this->GetASCIIService()->GetXBPDisplayMode());
  }

  void WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) override {
    xbp.WriteDisplayLine(helper, index);
  }

 private:
  CPelagonASCIIXBPHelper xbp;
  bool pointsWritten = false;
};
