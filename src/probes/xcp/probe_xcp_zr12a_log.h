#pragma once
#include <deque>
#include <ostream>
#include <string>

#include "dropfiles/probe_drop_file_zr12a_log.h"

class CMagneticField;
class CXCPProbeConfiguration;
class CXCPRecord;

// An XCP drop written as the older ZR12A unit's XCP log (".dta"): 26 header lines with the calibration, the
// geomagnetic field and the processing options, a column heading line, and one line of 34 numbers per record,
// CR LF line ends, numbers in the C locale. The drop-file reader reads it back by its labels and headings.
class CXCPZR12aDataFile : public CZR12aDataFile {
 public:
  // The drop's date and time texts, configuration, field and records; all must outlive the writer.
  CXCPZR12aDataFile(std::string dateText, std::string timeText, const CXCPProbeConfiguration& configuration,
                    const CMagneticField& field, const std::deque<CXCPRecord>& records);

  // The contents (WriteContents): the base's writing frame calls this one step by its own name, WriteBody.
  void WriteBody(std::ostream& out, CProgressDisplay& progress) override;
  void WriteHeader(std::ostream& out) const;
  static void WriteRecordLine(std::ostream& out, const CXCPRecord& record);

 private:
  std::string dateText_;
  std::string timeText_;
  const CXCPProbeConfiguration& configuration_;
  const CMagneticField& field_;
  const std::deque<CXCPRecord>& records_;
};
