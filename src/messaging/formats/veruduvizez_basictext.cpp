#include "messaging/formats/veruduvizez_basictext.h"

#include "dataset/data_set.h"
#include "messaging/formats/profile_screens.h"

namespace {
std::string Text(CDataSet& dataSet, int id) {
  std::string text;
  dataSet.GetAttributeString(id, &text);
  return text;
}
}  // namespace

CDisplayContainerView* CVerudUvizezBasicTextMessaging::CreateContainerFrame() {
  if (CProfileMessagingScreens* screens = GetProfileMessagingScreens()) return screens->CreateContainerFrame(*this);
  return CBasicTextMessaging::CreateContainerFrame();
}

std::string DropIdColumnText(CDataSet& dataSet) { return Text(dataSet, 1007); }
std::string SerialNumberColumnText(CDataSet& dataSet) { return Text(dataSet, 1003); }
std::string DropDateTimeColumnText(CDataSet& dataSet) { return Text(dataSet, 1006); }
std::string ProbeTypeColumnText(CDataSet& dataSet) { return Text(dataSet, 1001); }
std::string FileNameColumnText(CDataSet& dataSet) { return Text(dataSet, 1005); }

std::string DropStatusColumnText(CDataSet& dataSet) {
  int state = 0;
  dataSet.GetAttributeInt(1300, &state);
  if (state == 1301) return "Pre-launch";
  if (state == 1302) return "Drop In Progress";
  return "Terminated";
}
