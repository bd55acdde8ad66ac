/*
 * Lets files stand in for communication devices, with the file name stored as the single element
 * of the settings record. An input file is pushed through its parse buffer to the parser within
 * Open, while an output file is truncated by Open and then takes writes until Close.
 */
#include "devices/device_file.h"

#include "foundation/met_file_io.h"

namespace {
const char* const kKeyFileName = "FILEC_NAME";
}

void CFileConfiguration::Read(std::istream& in) {
  MetFileIO::CFileReader reader;
  reader.AddElement<std::string>(kKeyFileName, &fileName_);
  reader.Read(in);
}

void CFileConfiguration::Write(std::ostream& out) { MetFileIO::WriteElement<std::string>(out, fileName_, kKeyFileName); }

CDevice* CInputFileConfiguration::CreateDevice() { return new CInputFile(*this); }
CDevice* CInputFileConfiguration::CreateDevice(CParser* parser) { return new CInputFile(*this, parser); }
CDevice* COutputFileConfiguration::CreateDevice() { return new COutputFile(*this); }
CDevice* COutputFileConfiguration::CreateDevice(CParser*) { return new COutputFile(*this); }

// Without a given parser the device is its own, and the inherited Parse drops every byte.
CInputFile::CInputFile(const CInputFileConfiguration& configuration)
    : configuration_(configuration), parseBuffer_(this) {}

CInputFile::CInputFile(const CInputFileConfiguration& configuration, CParser* parser)
    : configuration_(configuration), parseBuffer_(parser) {}

bool CInputFile::Open() {
  std::ifstream in(configuration_.GetFileName(), std::ios::binary);
  // Bytes the parser left from an earlier Open must not run into this reading.
  parseBuffer_.Clear();
  while (in && !in.eof()) {
    // With the 2048-byte buffer and a parser that uses everything, 5000 bytes arrive as 2048, 2048
    // and 904. The short last read sets the end and fail bits, yet its bytes are still committed
    // and parsed before the loop ends.
    in.read(parseBuffer_.GetWritePointer(), parseBuffer_.GetFreeSpace());
    const auto got = static_cast<unsigned>(in.gcount());
    parseBuffer_.Commit(got);
    parseBuffer_.Parse();
    if (parseBuffer_.GetFreeSpace() == 0) break;  // the parser took none of a full buffer
  }
  return false;
}

COutputFile::COutputFile(const COutputFileConfiguration& configuration) : configuration_(configuration) {}

bool COutputFile::Open() {
  // Opening a stream that is already open fails, so the earlier file is closed first.
  Close();
  stream_.open(configuration_.GetFileName(), std::ios::binary | std::ios::out | std::ios::trunc);
  return IsOpen();
}

void COutputFile::Close() {
  if (stream_.is_open()) stream_.close();
  // Removes the fail bits that a failed open, write or close leaves on the stream.
  stream_.clear();
}

bool COutputFile::IsOpen() { return stream_.is_open() && !stream_.fail(); }

bool COutputFile::Write(const char* data, unsigned count, bool, unsigned) {
  if (!IsOpen()) return false;
  stream_.write(data, static_cast<std::streamsize>(count));
  // The write's own outcome: true for bytes the file did not take (a full disk) reports a failure as success.
  return !stream_.fail();
}
