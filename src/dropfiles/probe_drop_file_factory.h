#pragma once
#include <memory>
#include <string>

#include "dropfiles/probe_drop_file.h"
#include "foundation/file_filter.h"

// The kinds of stored drop files: extension (with its point, lower case) and description.
namespace ProbeDropFileKinds {
struct Kind {
  std::string extension;
  std::string description;
};
extern const Kind kRawDataFile;
extern const Kind kRawDataFileList;  // offered in the dialog; no reader reads it
extern const Kind kExportDataFile;
extern const Kind kRawXCTDFile;
extern const Kind kSEAS2000Binary;
extern const Kind kBUFRMessage;
}  // namespace ProbeDropFileKinds

// One filter element per kind of stored drop file, in the order of the open dialog.
void BuildProbeDropFileFilter(MetFileIO::CFileFilter& filter);
// The unread reader of the path's kind (extension compared lower-cased); empty for no kind.
std::unique_ptr<CProbeDropFile> MakeProbeDropFileReader(const std::string& path);
// The reader of the path's kind after it read the file; empty for no kind or when the operator cancelled.
std::unique_ptr<CProbeDropFile> CreateProbeDropFileReader(const std::string& path,
                                                          CProbeDropFile::CProgressDisplay& progress);
