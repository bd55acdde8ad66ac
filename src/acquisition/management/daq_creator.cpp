/*
 * Both creators return a bare pointer of the shared base type, which the manager puts into a
 * shared_ptr at once.
 */
#include "acquisition/management/daq_creator.h"

#include "acquisition/zr40_ethernet.h"
#include "acquisition/zr60/zr60_ethernet.h"

CZR40Ethernet* CZR40EthernetCreator::Create(CZR40EthernetManager* manager) const { return new CZR40Ethernet(manager); }

CZR40Ethernet* CZR60EthernetCreator::Create(CZR40EthernetManager* manager) const { return new CZR60Ethernet(manager); }
