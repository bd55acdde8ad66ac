/*
 * Gives the drop list its column texts: five are attributes read as they are, and the status is
 * worked out from the processing state.
 */
#include "displays/veruduvizez_display_container.h"

#include "dataset/data_set.h"
#include "probes/probe_drop_acquisition.h"

namespace {
namespace A = ProbeDropAttribute;
}

std::string DataSetAttributeText(CDataSet& dataSet, int attributeId) {
  // Stays empty when the data set writes no text.
  std::string text;
  dataSet.GetAttributeString(attributeId, &text);
  return text;
}

std::string DropIdColumnText(CDataSet& dataSet) { return DataSetAttributeText(dataSet, 1007); }
std::string SerialNumberColumnText(CDataSet& dataSet) { return DataSetAttributeText(dataSet, 1003); }
std::string DropDateTimeColumnText(CDataSet& dataSet) { return DataSetAttributeText(dataSet, 1006); }
std::string ProbeTypeColumnText(CDataSet& dataSet) { return DataSetAttributeText(dataSet, 1001); }
std::string FileNameColumnText(CDataSet& dataSet) { return DataSetAttributeText(dataSet, 1005); }

std::string DropStatusColumnText(CDataSet& dataSet) {
  int status = 0;
  dataSet.GetAttributeInt(A::ProcessingState, &status);
  if (auto* live = dynamic_cast<CProbeDropAcquisition*>(&dataSet)) {
    // An active drop has just two texts, and an inactive one is terminated whatever its state
    // number says.
    if (live->IsActive()) return live->IsPrelaunchState(status) ? "Pre-launch" : "Drop In Progress";
    return "Terminated";
  }
  // For a stored drop, each state but these two reads as terminated.
  if (status == A::WaitingForData) return "Pre-launch";
  if (status == A::Launched) return "Drop In Progress";
  return "Terminated";
}
