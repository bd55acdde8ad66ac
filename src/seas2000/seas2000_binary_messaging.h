#pragma once
#include <memory>
#include <string>

#include "bufr/wmobufr_descriptorgroup_selector.h"
#include "bufr/wmobufr_messaging.h"

// The SEAS 2000 binary XBT profile services: a BUFR-built service whose message is the bare descriptor list
// of its type (no BUFR sections), one message of 2447 (type 1) or 2460 (type 2) bytes per XBT, XCTD and XCP
// drop, in the BUFR session's records of at most 32 octets whose bytes in order are the message, saved to ".bin"
// files. The service's own message holds the values every drop's
// message starts from (defaults, edits, a file read in), saved with its settings.
class CSEAS2000BinaryMessaging : public CWMOBUFRMessaging {
 public:
  explicit CSEAS2000BinaryMessaging(CDataSetManager* manager) : CWMOBUFRMessaging(manager) {}

  virtual int GetMessageType() const = 0;
  CDisplayViewFrame* CreateViewFrame() override;
  CDisplayContainerView* CreateContainerFrame() override;
};

// Type 1 and type 2 differ only in their constants and their descriptor list.
template <int Type>
class CSEAS2000BinaryTypeMessaging
    : public CWMOBUFRMessageOwner<CSEAS2000BinaryTypeMessaging<Type>, CSEAS2000BinaryMessaging> {
 public:
  static int GetKindId() { return Type == 1 ? 6007 : 6008; }
  static std::string GetKindDescription() {
    return Type == 1 ? "SEAS2000 Binary XBT Profile Format Type 1" : "SEAS2000 Binary XBT Profile Format Type 2";
  }
  static std::string GetKindExtension() { return ".bin"; }
  static std::string GetKindFileTypeId() {
    return Type == 1 ? ".msg_seas2000binarytype1" : ".msg_seas2000binarytype2";
  }

  explicit CSEAS2000BinaryTypeMessaging(CDataSetManager* manager);

  int GetMessageType() const override { return Type; }
};

using CSEAS2000BinaryType1Messaging = CSEAS2000BinaryTypeMessaging<1>;
using CSEAS2000BinaryType2Messaging = CSEAS2000BinaryTypeMessaging<2>;
extern template class CSEAS2000BinaryTypeMessaging<1>;
extern template class CSEAS2000BinaryTypeMessaging<2>;

// The screens of the binary services as the core sees them, registered by pelagon_ui at start-up (none in the
// core alone: the services then show the BUFR messaging screens).
class CSEAS2000BinaryScreens {
 public:
  virtual ~CSEAS2000BinaryScreens() = default;
  virtual CDisplayViewFrame* CreateDisplayFrame(CSEAS2000BinaryMessaging& service) = 0;
  virtual CDisplayContainerView* CreateContainerFrame(CSEAS2000BinaryMessaging& service) = 0;
};

// Returns the previous one; null removes it.
CSEAS2000BinaryScreens* SetSEAS2000BinaryScreens(CSEAS2000BinaryScreens* screens);
CSEAS2000BinaryScreens* GetSEAS2000BinaryScreens();
