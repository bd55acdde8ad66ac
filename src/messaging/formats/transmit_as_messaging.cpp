/*
 * Keeps the transmit-as setting of a profile service and the launch-to-last-data window of its
 * sessions. Configure runs the form if screens are registered, then resets all sessions and
 * refreshes the frame; WriteTo and ReadFrom handle the setting after the base class's own data. In
 * a session, CheckLaunch and ReadLastIndex bound the depth, temperature and sound-velocity columns
 * by times taken from the time column.
 */
#include "messaging/formats/transmit_as_messaging.h"

#include "dataset/data_set.h"
#include "dataset/data_wrapper.h"
#include "foundation/met_file_io.h"
#include "messaging/formats/pelagon_ascii_session.h"
#include "messaging/formats/profile_screens.h"

namespace {
constexpr const char* kTransmitKey = "TRNMITXCTD";
constexpr int kTimeChannel = 0;
}

CTransmitAsMessaging::CTransmitAsMessaging(CDataSetManager* manager) : manager(manager) {
  Follow(manager);
  SetTransmitAtEnd(true);
}

// Done here because virtual calls made from a base destructor would no longer reach this class's
// overrides.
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
  // Starts from the current setting, which stands unless the reader overwrites it.
  int value = transmitAs;
  MetFileIO::CFileReader reader;
  reader.AddElement<int>(kTransmitKey, &value);
  reader.Read(stream);
  transmitAs = value;
}

CProfileColumnsSession::CProfileColumnsSession(CBasicTextMessaging* service, CDataSet* dataSet)
    : CBasicTextDataSetSession(service, dataSet) {
  timeColumn.reset(dataSet->NewDataWrapper(kTimeChannel));
  depthColumn.reset(dataSet->NewDataWrapper(ProfileChannels::kDepthCustom));
  temperatureColumn.reset(dataSet->NewDataWrapper(ProfileChannels::kTemperature));
  soundVelocityColumn.reset(dataSet->NewDataWrapper(ProfileChannels::kSoundVelocity));
}

CProfileColumnsSession::~CProfileColumnsSession() = default;

// The index is cached, so the window start is set once, at the time in the launch row; while it is
// still -1, each call asks the drop again.
bool CProfileColumnsSession::CheckLaunch() {
  if (launchIndex != -1) return true;
  GetDataSet()->GetAttributeInt(ProfileAttributes::kLaunchIndex, &launchIndex);
  if (launchIndex == -1) return false;
  if (timeColumn) {
    const double start = timeColumn->GetValueAt(static_cast<unsigned>(launchIndex));
    for (CDataWrapper* column : {depthColumn.get(), temperatureColumn.get(), soundVelocityColumn.get()})
      if (column) column->SetWindowStart(&start);
  }
  return true;
}

// While the drop runs the window ends at the newest time; once it reports its last data, there.
void CProfileColumnsSession::ReadLastIndex() {
  // A known last index has already fixed the window end; before that, each call moves it to the
  // newest time.
  if (lastDataIndex != -1) return;
  GetDataSet()->GetAttributeInt(ProfileAttributes::kLastDataIndex, &lastDataIndex);
  if (!timeColumn) return;
  const double end = lastDataIndex != -1 ? timeColumn->GetValueAt(static_cast<unsigned>(lastDataIndex))
                                         : timeColumn->GetLastValue();
  for (CDataWrapper* column : {depthColumn.get(), temperatureColumn.get(), soundVelocityColumn.get()})
    if (column) column->SetWindowEnd(&end);
}
