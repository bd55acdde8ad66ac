// The record transfers of a host-started drop: real-time RTD replies while it acquires data, and the stored
// records (one checksummed line per record) after it ended.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "hostremote/hostremote_application.h"
#include "hostremote/hostremote_checksum.h"
#include "hostremote/hostremote_commands.h"
#include "hostremote/hostremote_commandset.h"
#include "hostremote/hostremote_configuration.h"
#include "hostremote/hostremote_response.h"
#include "hostremote/hostremote_session.h"
#include "units/units_length.h"
#include "units/units_speed.h"

namespace {

struct FamilyRecord {
  double time = kHostRemoteInvalidValue, depth = kHostRemoteInvalidValue, resistance = kHostRemoteInvalidValue,
         frequency = kHostRemoteInvalidValue, temperature = kHostRemoteInvalidValue,
         conductivity = kHostRemoteInvalidValue, soundVelocity = kHostRemoteInvalidValue,
         salinity = kHostRemoteInvalidValue, density = kHostRemoteInvalidValue;
  std::int32_t frameWord = -1;
};

bool ReadRecord(CHostRemoteApplication& application, std::int32_t dropId, std::int32_t index,
                HostRemoteFamily family, FamilyRecord& r) {
  switch (family) {
    case HostRemoteFamily::XBT:
      return application.GetXBTRecord(dropId, index, r.time, r.depth, r.resistance, r.temperature, r.soundVelocity);
    case HostRemoteFamily::XSV:
      return application.GetXSVRecord(dropId, index, r.time, r.depth, r.frequency, r.soundVelocity);
    case HostRemoteFamily::XCTD:
      return application.GetXCTDRecord(dropId, index, r.frameWord, r.time, r.depth, r.temperature, r.conductivity,
                                       r.soundVelocity, r.salinity, r.density);
  }
  return false;
}

// Depth, temperature and sound velocity in the host's units; a missing value stays missing.
void ToHostUnits(FamilyRecord& r, bool english) {
  if (!english) return;
  static const CFeet feet;
  static const CFahrenheit fahrenheit;
  static const CFeetPerSecond feetPerSecond;
  if (r.depth != kHostRemoteInvalidValue) r.depth = feet.ConvertFromBase(r.depth);
  if (r.temperature != kHostRemoteInvalidValue) r.temperature = fahrenheit.ConvertFromBase(r.temperature);
  if (r.soundVelocity != kHostRemoteInvalidValue) r.soundVelocity = feetPerSecond.ConvertFromBase(r.soundVelocity);
}

// One RTD reply for each record that reaches the next depth step. The step is in metres whatever units
// the host reads the depths in; one step is added per record sent, so after a gap the records that follow
// catch the step up.
class CHostRemoteRTDProcessing : public CHostRemoteDataTransfer {
 public:
  static constexpr std::uint32_t kNotStarted = 0xFFFFFFFFu;
  CHostRemoteRTDProcessing(CHostRemoteSession& session, std::int32_t dropId)
      : next_(session.GetConfiguration().GetDepthInterval()), index_(kNotStarted), dropId_(dropId), session_(session) {}
  void Reset() override { index_ = kNotStarted; }
  void SetRange(std::int32_t, std::int32_t) override { index_ = kNotStarted; }
  void Process() override {
    const double interval = session_.GetConfiguration().GetDepthInterval();
    if (interval == 0.0) return;
    CHostRemoteApplication& application = session_.GetApplication();
    if (index_ == kNotStarted) {
      std::int32_t first = -1;
      if (!application.GetFirstValidIndex(dropId_, first) || first == -1) return;
      index_ = static_cast<std::uint32_t>(first);
    }
    std::int32_t count = 0;
    if (!application.GetRecordCount(dropId_, count)) return;
    for (; index_ < static_cast<std::uint32_t>(count); ++index_)
      if (SendRecord(session_, dropId_, index_, next_)) next_ += interval;
  }
  // Fetches one record; when its depth has reached nextDepth, sends it and answers true.
  virtual bool SendRecord(CHostRemoteSession& session, std::int32_t dropId, std::uint32_t index, double nextDepth) = 0;

 private:
  double next_;
  std::uint32_t index_;
  std::int32_t dropId_;
  CHostRemoteSession& session_;
};

// The record of one kind, fetched with every value preset to missing; false when the application gives none.
bool FetchDue(CHostRemoteSession& session, std::int32_t dropId, std::uint32_t index, double nextDepth,
              HostRemoteFamily family, FamilyRecord& r) {
  if (!ReadRecord(session.GetApplication(), dropId, static_cast<std::int32_t>(index), family, r)) return false;
  if (r.depth == kHostRemoteInvalidValue || r.depth < nextDepth) return false;
  ToHostUnits(r, session.GetConfiguration().IsEnglishUnits());
  return true;
}

class CHostRemoteXBTRTDProcessing : public CHostRemoteRTDProcessing {
 public:
  using CHostRemoteRTDProcessing::CHostRemoteRTDProcessing;
  bool SendRecord(CHostRemoteSession& session, std::int32_t dropId, std::uint32_t index, double nextDepth) override {
    FamilyRecord r;
    if (!FetchDue(session, dropId, index, nextDepth, HostRemoteFamily::XBT, r)) return false;
    if (auto* set = session.GetCommandSet()) set->SendRTD(session, r.depth, r.temperature);
    return true;
  }
};

class CHostRemoteXSVRTDProcessing : public CHostRemoteRTDProcessing {
 public:
  using CHostRemoteRTDProcessing::CHostRemoteRTDProcessing;
  bool SendRecord(CHostRemoteSession& session, std::int32_t dropId, std::uint32_t index, double nextDepth) override {
    FamilyRecord r;
    if (!FetchDue(session, dropId, index, nextDepth, HostRemoteFamily::XSV, r)) return false;
    if (auto* set = session.GetCommandSet()) set->SendRTD(session, r.depth, r.soundVelocity);
    return true;
  }
};

// Conductivity is sent as measured: it has no English unit here.
class CHostRemoteXCTDRTDProcessing : public CHostRemoteRTDProcessing {
 public:
  using CHostRemoteRTDProcessing::CHostRemoteRTDProcessing;
  bool SendRecord(CHostRemoteSession& session, std::int32_t dropId, std::uint32_t index, double nextDepth) override {
    FamilyRecord r;
    if (!FetchDue(session, dropId, index, nextDepth, HostRemoteFamily::XCTD, r)) return false;
    if (auto* set = session.GetCommandSet()) set->SendXCTDRTD(session, r.depth, r.temperature, r.conductivity);
    return true;
  }
};

void AppendFixed(std::string& line, double value, int decimals) {
  line += ',';
  if (value == kHostRemoteInvalidValue) {
    line += kHostRemoteInvalid;
    return;
  }
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  line.append(buffer, result.ptr);
}

// One class is CHostRemoteTDRProcessing and its XBT, XSV and XCTD forms: they differ only in the record read
// and the line written, which the family picks. So SendRecord needs no override: it is no virtual, and takes
// the session and the drop id from the object's own fields.
class CStoredTransfer : public CHostRemoteDataTransfer {
 public:
  static constexpr std::uint32_t kNotStarted = 0xFFFFFFFFu;
  // The whole drop.
  CStoredTransfer(CHostRemoteSession& session, std::int32_t dropId, HostRemoteFamily family)
      : dropId_(dropId), session_(session), family_(family) {}
  // A range counted from the first valid record; the scan starts at record 0.
  CStoredTransfer(CHostRemoteSession& session, std::int32_t dropId, HostRemoteFamily family, std::int32_t first,
                  std::int32_t last)
      : dropId_(dropId), first_(first), last_(last), position_(0), session_(session), family_(family) {}
  void Reset() override {
    first_ = last_ = -1;
    position_ = kNotStarted;
  }
  void SetRange(std::int32_t first, std::int32_t last) override {
    first_ = first;
    last_ = last;
    position_ = kNotStarted;
  }
  // Every record of the range the drop holds, in ascending order whichever end the host named first.
  void Process() override {
    CHostRemoteApplication& application = session_.GetApplication();
    std::int32_t count = -1, firstValid = -1;
    if (!application.GetRecordCount(dropId_, count) || count == -1) return;
    if (!application.GetFirstValidIndex(dropId_, firstValid) || firstValid == -1) return;
    const auto valid = static_cast<std::uint32_t>(firstValid);
    const auto records = static_cast<std::uint32_t>(count);
    if (position_ == kNotStarted) position_ = valid;
    std::uint32_t lower = first_ == -1 ? valid : valid + static_cast<std::uint32_t>(first_);
    std::uint32_t upper = last_ == -1 ? records : valid + static_cast<std::uint32_t>(last_);
    if (upper < lower) std::swap(lower, upper);
    for (; position_ < records; ++position_)
      if (lower <= position_ && upper >= position_) SendRecord(valid, position_);
  }
  void SendRecord(std::uint32_t firstValid, std::uint32_t index) {
    FamilyRecord r;
    if (!ReadRecord(session_.GetApplication(), dropId_, static_cast<std::int32_t>(index), family_, r)) return;
    ToHostUnits(r, session_.GetConfiguration().IsEnglishUnits());
    session_.SendSentence(Line(r, index - firstValid + 1));
  }

 private:
  std::string Line(const FamilyRecord& r, std::uint32_t number) const {
    std::string line = std::to_string(number);
    AppendFixed(line, r.time, 1);
    switch (family_) {
      case HostRemoteFamily::XBT:
        AppendFixed(line, r.resistance, 3);
        AppendFixed(line, r.depth, 2);
        AppendFixed(line, r.temperature, 2);
        AppendFixed(line, r.soundVelocity, 3);
        break;
      case HostRemoteFamily::XSV:
        AppendFixed(line, r.frequency, 3);
        AppendFixed(line, r.depth, 2);
        AppendFixed(line, r.soundVelocity, 3);
        break;
      case HostRemoteFamily::XCTD: {
        char word[32];
        std::snprintf(word, sizeof word, ",%08X,00000000", static_cast<unsigned>(r.frameWord));
        line += word;
        AppendFixed(line, r.depth, 2);
        AppendFixed(line, r.temperature, 2);
        AppendFixed(line, r.conductivity, 2);
        AppendFixed(line, r.salinity, 3);
        AppendFixed(line, r.soundVelocity, 3);
        AppendFixed(line, r.density, 3);
        break;
      }
    }
    return line + "*" + HostRemoteChecksum(line) + "\r\n";
  }

  std::int32_t dropId_;
  std::int32_t first_ = -1;
  std::int32_t last_ = -1;
  std::uint32_t position_ = kNotStarted;
  CHostRemoteSession& session_;
  HostRemoteFamily family_;  // stands for the XBT, XSV or XCTD form
};
using CHostRemoteTDRProcessing = CStoredTransfer;

}  // namespace

std::unique_ptr<CHostRemoteDataTransfer> CreateHostRemoteRTDProcessing(CHostRemoteSession& session,
                                                                       std::int32_t dropId, HostRemoteFamily family) {
  switch (family) {
    case HostRemoteFamily::XBT:
      return std::make_unique<CHostRemoteXBTRTDProcessing>(session, dropId);
    case HostRemoteFamily::XSV:
      return std::make_unique<CHostRemoteXSVRTDProcessing>(session, dropId);
    case HostRemoteFamily::XCTD:
      return std::make_unique<CHostRemoteXCTDRTDProcessing>(session, dropId);
  }
  return nullptr;
}

std::unique_ptr<CHostRemoteDataTransfer> CreateHostRemoteTDRProcessing(CHostRemoteSession& session,
                                                                       std::int32_t dropId, HostRemoteFamily family) {
  return std::make_unique<CHostRemoteTDRProcessing>(session, dropId, family);
}

std::unique_ptr<CHostRemoteDataTransfer> CreateHostRemoteTDRProcessing(CHostRemoteSession& session,
                                                                       std::int32_t dropId, HostRemoteFamily family,
                                                                       std::int32_t first, std::int32_t last) {
  return std::make_unique<CHostRemoteTDRProcessing>(session, dropId, family, first, last);
}
