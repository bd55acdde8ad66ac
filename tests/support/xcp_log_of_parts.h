#pragma once
#include <deque>
#include <string>
#include <utility>

#include "probes/xcp/probe_xcp_zr12a_log.h"

// The XCP log writer over a configuration, field and records that no drop holds.
class CXCPLogOfParts : public CXCPZR12aDataFile {
 public:
  CXCPLogOfParts(std::string dateText, std::string timeText, const CXCPProbeConfiguration& configuration,
                 const CMagneticField& field, const std::deque<CXCPRecord>& records)
      : CXCPZR12aDataFile(std::move(dateText), std::move(timeText), configuration, field, records) {}
};
