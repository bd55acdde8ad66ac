#pragma once
#include "foundation/invalid_value.h"
#include "probes/probe_drop_information.h"

// What a ship's drop tells the message services in the tests: its date and time, a position off south-eastern
// Australia with the sea's depth, the probe's serial number, the unit and the ship's WMO identifier.
inline void DescribeShipsDrop(CProbeDropInformation& information) {
  information.SetDropDate(2024, 3, 7);
  information.SetDropTime(14, 5, 9);
  information.SetPositionAndDepth(-35.1234, 150.512, 4321.0, InvalidValue);
  information.SetProbeSerialNumber("1234567");
  information.SetDeviceTypeName("ZR40 Ethernet");
  information.GetCustomFields().AddField("WMO ID", "", "VRXY7");
}
