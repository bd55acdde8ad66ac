#pragma once
#include <cstdint>
#include <string>

#include "hostremote/hostremote_parser_record.h"

class CHostRemoteApplication;
class CHostRemoteCommandSet;
class CHostRemoteSession;

// The base of every reply: the reply supplies its body, the base frames it as
// talker + "," + body + "*" + checksum + CR LF with the command set's reply talker.
class CHostRemoteResponse {
 public:
  virtual ~CHostRemoteResponse() = default;
  virtual std::string BuildSentence(CHostRemoteCommandSet& commandSet);
  virtual std::string GetBody() = 0;
};

// Number texts of the replies, in the C locale: "%g" for doubles, plain decimal for integers.
namespace HostRemoteText {
std::string Double(double value);
std::string Int(long long value);
// "%04X" of the value's 32 bits.
std::string Hex4(std::int32_t value);
// "%04u" of the value's 32 bits.
std::string Unsigned4(std::int32_t value);
}  // namespace HostRemoteText

class CHostRemoteRCAResponse : public CHostRemoteResponse {
 public:
  std::string GetBody() override { return "RCA"; }
};

// The CER replies: "CER,<code>,<checksum the service computed>,<quote>". Each keeps a reference to the
// received record, which the caller owns and which outlives the reply.
#define HOSTREMOTE_CER_RESPONSE(Name)                                                        \
  class Name : public CHostRemoteResponse {                                                  \
   public:                                                                                   \
    explicit Name(const CHostRemoteParserRecord& record) : record_(record) {}                \
    std::string GetBody() override;                                                          \
                                                                                             \
   private:                                                                                  \
    const CHostRemoteParserRecord& record_;                                                  \
  };
// "INVAL": the quote is the received sentence without its CR LF.
HOSTREMOTE_CER_RESPONSE(CHostRemoteInvalidArgsErrorResponse)
// "NACMD": the quote is the command word, or the body where there is none.
HOSTREMOTE_CER_RESPONSE(CHostRemoteNotACmdErrorResponse)
// "CHKSM" and "ISCMD": the quote is the body.
HOSTREMOTE_CER_RESPONSE(CHostRemoteChecksumErrorResponse)
HOSTREMOTE_CER_RESPONSE(CHostRemoteCmdSequenceError)
#undef HOSTREMOTE_CER_RESPONSE

// "PTD,<first>,<last>": the host's record numbers as it sent them.
class CHostRemotePTDResponse : public CHostRemoteResponse {
 public:
  CHostRemotePTDResponse(std::int32_t first, std::int32_t last) : first_(first), last_(last) {}
  std::string GetBody() override;

 private:
  std::int32_t first_, last_;
};

// "OER,<code %04X>,<value %04u>".
class CHostRemoteOERResponse : public CHostRemoteResponse {
 public:
  CHostRemoteOERResponse() : code_(-1), value_(-1) {}
  CHostRemoteOERResponse(std::int32_t code, std::int32_t value) : code_(code), value_(value) {}
  std::string GetBody() override;

 protected:
  std::int32_t code_;
  std::int32_t value_;
};
// The OER of a failed drop: its failure code and value, both -1 when the drop recorded none.
class CHostRemoteProbeDropOERResponse : public CHostRemoteOERResponse {
 public:
  CHostRemoteProbeDropOERResponse(CHostRemoteSession& session, std::int32_t dropId);
};

// The base of every STA reply: the fields they share, each read from the session's configuration (and its
// acquisition unit) as one bare text.
class CHostRemoteSTAResponse : public CHostRemoteResponse {
 public:
  static std::string FormatFallRateEquation(CHostRemoteSession& session);
  static void FormatFallRateCoefficients(CHostRemoteSession& session, std::string& b, std::string& c);
  static std::string FormatTerminalDepth(CHostRemoteSession& session);
  static std::string FormatStatusMode(CHostRemoteSession& session);
  static std::string FormatTransferDelay(CHostRemoteSession& session);
  static std::string FormatUnits(CHostRemoteSession& session);
  // The unit's state as one word. The newer form has no word for standby (program switch, old firmware) and
  // reports it as an I/O failure; the older form has no word for busy and calls it standby.
  static std::string FormatDeviceStatusZR40(CHostRemoteSession& session);
  static std::string FormatDeviceStatusZR30(CHostRemoteSession& session);
};

// STA replies that read the session's settings, the probe drop configuration and its unit when built.
class CHostRemoteSTAAllStatusResponseZR40 : public CHostRemoteSTAResponse {
 public:
  explicit CHostRemoteSTAAllStatusResponseZR40(CHostRemoteSession& session) : session_(session) {}
  std::string GetBody() override;

 private:
  CHostRemoteSession& session_;
};
class CHostRemoteSTAAllStatusResponseZR30 : public CHostRemoteSTAResponse {
 public:
  explicit CHostRemoteSTAAllStatusResponseZR30(CHostRemoteSession& session) : session_(session) {}
  std::string GetBody() override;

 private:
  CHostRemoteSession& session_;
};
class CHostRemoteSTADeviceStatusResponseZR40 : public CHostRemoteSTAResponse {
 public:
  explicit CHostRemoteSTADeviceStatusResponseZR40(CHostRemoteSession& session) : session_(session) {}
  std::string GetBody() override;

 private:
  CHostRemoteSession& session_;
};
class CHostRemoteSTADeviceStatusResponseZR30 : public CHostRemoteSTAResponse {
 public:
  explicit CHostRemoteSTADeviceStatusResponseZR30(CHostRemoteSession& session) : session_(session) {}
  std::string GetBody() override;

 private:
  CHostRemoteSession& session_;
};

// The one-item STA replies: "STA,", the item word and what the session (or, for VERSION, the application)
// holds for it, read when the body is built.
#define HOSTREMOTE_STA_ITEM_RESPONSE(Name, Source)                          \
  class Name : public CHostRemoteSTAResponse {                              \
   public:                                                                  \
    explicit Name(Source& source) : source_(&source) {}                    \
    std::string GetBody() override;                                         \
                                                                            \
   private:                                                                 \
    Source* source_;                                                        \
  };
HOSTREMOTE_STA_ITEM_RESPONSE(CHostRemoteSTALastErrorResponse, CHostRemoteSession)
HOSTREMOTE_STA_ITEM_RESPONSE(CHostRemoteSTADropIntervalResponse, CHostRemoteSession)
HOSTREMOTE_STA_ITEM_RESPONSE(CHostRemoteSTALoadLaunchResponse, CHostRemoteSession)
HOSTREMOTE_STA_ITEM_RESPONSE(CHostRemoteSTAProbeCfgResponse, CHostRemoteSession)
HOSTREMOTE_STA_ITEM_RESPONSE(CHostRemoteSTAProtocolResponse, CHostRemoteSession)
HOSTREMOTE_STA_ITEM_RESPONSE(CHostRemoteSTATransferDelayResponse, CHostRemoteSession)
HOSTREMOTE_STA_ITEM_RESPONSE(CHostRemoteSTAUnitsResponse, CHostRemoteSession)
HOSTREMOTE_STA_ITEM_RESPONSE(CHostRemoteSTAVersionResponse, CHostRemoteApplication)
#undef HOSTREMOTE_STA_ITEM_RESPONSE

// "LLS,<word>,<launch interval>", of no drop or of a drop's stage.
class CHostRemoteLLSResponse : public CHostRemoteResponse {
 public:
  explicit CHostRemoteLLSResponse(CHostRemoteSession& session);
  CHostRemoteLLSResponse(CHostRemoteSession& session, std::int32_t dropId);
  std::string GetBody() override { return body_; }

 private:
  std::string body_;
};
// "PDS,<word>" of a drop's stage.
class CHostRemotePDSResponse : public CHostRemoteResponse {
 public:
  CHostRemotePDSResponse(CHostRemoteSession& session, std::int32_t dropId);
  std::string GetBody() override { return body_; }

 private:
  std::string body_;
};
// "RTD,<depth>,<value>" or "RTD,<depth>,<temperature>,<conductivity>"; values already in the host's units.
class CHostRemoteRTDResponse : public CHostRemoteResponse {
 public:
  CHostRemoteRTDResponse(double depth, double value) : depth_(depth), a_(value), b_(-9999.0) {}
  CHostRemoteRTDResponse(double depth, double temperature, double conductivity)
      : depth_(depth), a_(temperature), b_(conductivity) {}
  std::string GetBody() override;

 private:
  double depth_, a_, b_;
};
class CHostRemoteDXIResponse : public CHostRemoteResponse {
 public:
  CHostRemoteDXIResponse(CHostRemoteSession& session, std::int32_t dropId);
  std::string GetBody() override { return body_; }

 private:
  std::string body_;
};
class CHostRemoteDRAResponse : public CHostRemoteResponse {
 public:
  CHostRemoteDRAResponse(CHostRemoteSession& session, std::int32_t dropId);
  std::string GetBody() override { return body_; }

 private:
  std::string body_;
};
class CHostRemoteNTDResponse : public CHostRemoteResponse {
 public:
  explicit CHostRemoteNTDResponse(CHostRemoteApplication& application);
  std::string GetBody() override { return body_; }

 private:
  std::string body_;
};

// The value a missing record value is written as.
inline constexpr const char* kHostRemoteInvalid = "INVALID";
// A record value the drop does not hold, and an RTD value that is not sent at all.
inline constexpr double kHostRemoteInvalidValue = -8888.0;
inline constexpr double kHostRemoteNoValue = -9999.0;
// The same two values under the protocol's own names.
inline constexpr double HostRemoteInvalidValue = kHostRemoteInvalidValue;
inline constexpr double HostRemoteNoValue = kHostRemoteNoValue;
inline constexpr double GetRTDInvalidValue() { return HostRemoteInvalidValue; }
// Appends "," and one RTD value: "INVALID" for a missing or absent value, else the number.
void WriteRTDValue(std::string& body, double value);
// Drop-stage words of LLS and PDS.
const char* HostRemoteLLSWord(std::int32_t stage);
const char* HostRemotePDSWord(std::int32_t stage);
