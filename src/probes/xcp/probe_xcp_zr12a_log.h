#pragma once
#include <deque>
#include <ostream>
#include <string>

#include "dropfiles/probe_drop_file_zr12a_log.h"
#include "geomag/magnetic_field.h"

class CXCPProbeConfiguration;
class CXCPProbeDrop;
class CXCPRecord;

// An XCP drop written as the older ZR12A unit's XCP log (".dta"): 26 header lines with the calibration, the
// geomagnetic field and the processing options, a column heading line, and one line of 34 numbers per record,
// CR LF line ends, numbers in the C locale. The drop-file reader reads it back by its labels and headings.
class CXCPZR12aDataFile : public CZR12aDataFile {
 public:
  // Bound to the drop it writes, which must outlive the writer.
  explicit CXCPZR12aDataFile(const CXCPProbeDrop& drop);

  // The base's writing frame calls the contents step by the name the base gives it, WriteBody.
  void WriteBody(std::ostream& out, CProgressDisplay& progress) override;
  void WriteContents(std::ostream& out, CProgressDisplay& progress) { WriteBody(out, progress); }
  void WriteHeader(std::ostream& out) const;
  static void WriteRecordLine(std::ostream& out, const CXCPRecord& record);

 protected:
  // The drop's parts one by one (the drop's constructor delegates here); configuration and records must
  // outlive the writer.
  CXCPZR12aDataFile(std::string dateText, std::string timeText, const CXCPProbeConfiguration& configuration,
                    CMagneticField field, const std::deque<CXCPRecord>& records);

 private:
  std::string dateText_;
  std::string timeText_;
  const CXCPProbeConfiguration& configuration_;
  CMagneticField field_;
  const std::deque<CXCPRecord>& records_;
};
