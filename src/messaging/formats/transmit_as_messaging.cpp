#include "messaging/formats/transmit_as_messaging.h"

#include "foundation/met_file_io.h"
#include "messaging/formats/profile_screens.h"

namespace {
constexpr const char* kTransmitKey = "TRNMITXCTD";
}

CTransmitAsMessaging::CTransmitAsMessaging(CDataSetManager* manager) : manager(manager) {
  Follow(manager);
  SetTransmitAtEnd(true);
}

CTransmitAsMessaging::~CTransmitAsMessaging() { DestroyWindow(); }

bool CTransmitAsMessaging::Configure() {
  LogBeginConfiguration();
  if (CProfileMessagingScreens* screens = GetProfileMessagingScreens()) RunConfigurationForm(*screens);
  ResetAllSessions();
  RefreshFrame();
  LogEndConfiguration();
  return true;
}

void CTransmitAsMessaging::WriteTo(std::ostream& stream) {
  CVerudUvizezBasicTextMessaging::WriteTo(stream);
  MetFileIO::WriteElement<int>(stream, transmitAs, kTransmitKey);
}

void CTransmitAsMessaging::ReadFrom(std::istream& stream) {
  CVerudUvizezBasicTextMessaging::ReadFrom(stream);
  int value = transmitAs;
  MetFileIO::CFileReader reader;
  reader.AddElement<int>(kTransmitKey, &value);
  reader.Read(stream);
  transmitAs = value;
}
