/*
 * Picks the reader for a drop file by its extension, runs it under a progress display, and offers
 * two ways to fetch a file's bytes. CreateProbeDropFileReader gets the object from
 * MakeProbeDropFileReader and lets it read the path. ReadDropFileBytes loads a file whole, while
 * CDropFileLines hands it out in blocks and needs Open or Use before NextBlock. Both measure the
 * file first and then hold it to that size, so a file that shrinks meanwhile is refused. A cancel
 * returns false without setting an error text, which sets it apart from a failure.
 */
#include "dropfiles/probe_drop_file.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <fstream>
#include <sys/stat.h>

#include "dropfiles/probe_drop_file_factory.h"
#include "dropfiles/probe_drop_file_pelagon_edf_file.h"
#include "dropfiles/probe_drop_file_pelagon_rawxctd.h"
#include "dropfiles/probe_drop_file_pelagon_rdf.h"
#include "dropfiles/probe_drop_file_seas2000bin.h"
#include "dropfiles/probe_drop_file_wmobufrmsg.h"
#include "dropfiles/probe_drop_file_zr12a_log.h"
#include "foundation/paths.h"

bool HoldsRawXCPData(CProbeDropFile& reader) {
  // Fewer than nine points leave the test below comparing missing values, and a drop of one processed point
  // would be taken for raw channels it does not hold and open empty; decide by the processed depths.
  if (reader.GetPointCount() < 9) {
    // One processed depth that is present settles it as not raw. With no points at all the loop
    // never runs and the answer is true.
    for (std::uint32_t i = 0; i < reader.GetPointCount(); ++i)
      if (!IsMissingValue(reader.GetXCPDepthAt(static_cast<int>(i)))) return false;
    return true;
  }
  // From here on there are at least nine points, so indexes up to 8 exist. Differing depths at
  // points 1 and 7 mean a processed profile.
  if (reader.GetXCPDepthAt(1) != reader.GetXCPDepthAt(7)) return false;
  if (reader.GetXCPTimeAt(1) == reader.GetXCPTimeAt(7)) return true;
  // Depths agree but times move on: this counts as raw only when point 0 is at 0.0 and point 8 at
  // 0.8, which is eight steps of 0.1. The comparison is exact, without a tolerance.
  return reader.GetXCPTimeAt(0) == 0.0 && reader.GetXCPTimeAt(8) == 0.8;
}

namespace {

// The size of the regular file at path; false when there is none or it is larger than maximumBytes.
bool CheckDropFileSize(const std::string& path, std::uint64_t maximumBytes, const std::string& kindDescription,
                       std::uint64_t& size, std::string& error) {
  // The size is asked of the file system first: a file too large for its kind is never read.
  struct stat status {};
  // A directory or a device can pass stat, so the regular file test refuses it with the same text
  // as a missing file.
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    error = "The file cannot be opened.";
    return false;
  }
  size = static_cast<std::uint64_t>(status.st_size);
  // The limit is inclusive: a file of exactly maximumBytes passes.
  if (size > maximumBytes) {
    error = "The file is " + std::to_string(size) + " bytes long; a " + kindDescription + " holds at most " +
            std::to_string(maximumBytes) + " bytes.";
    return false;
  }
  return true;
}

const char* const kFileChangedText = "The file changed while it was read.";

// One loop serves both the string and the byte vector; Bytes must have elements of one byte, since
// sizes and offsets are counted in elements.
template <class Bytes>
bool ReadDropFileBlocks(const std::string& path, std::uint64_t maximumBytes, const std::string& kindDescription,
                        Bytes& bytes, std::string& error, CProbeDropFile::CProgressDisplay* progress) {
  bytes.clear();
  // An empty error is the sign of success after the loop, so a text left from an earlier call
  // would discard a good read.
  error.clear();
  std::uint64_t size = 0;
  if (!CheckDropFileSize(path, maximumBytes, kindDescription, size, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "The file cannot be opened.";
    return false;
  }
  // A file smaller than one block never shows the display, though its position is still advanced.
  const bool shown = progress && size >= kDropFileBlockBytes;
  if (progress) {
    progress->SetCaption("Reading file....");
    progress->SetMaximum(static_cast<int>(size));
    progress->SetRefreshStep(64u << 10);
    progress->SetPosition(0);
    if (shown) progress->Show();
  }
  // The room is taken as the blocks come, so that no page is touched before its bytes are read.
  bytes.reserve(static_cast<std::size_t>(size));
  bool cancelled = false;
  // A file of two and a half blocks takes three passes, the last one half a block. An empty file
  // takes none and succeeds with no bytes; bytes appended after the size was taken are not read.
  while (bytes.size() < size) {
    if (progress && !progress->ShouldContinue()) {
      cancelled = true;
      break;
    }
    const std::size_t at = bytes.size();
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kDropFileBlockBytes, size - at));
    bytes.resize(at + n);
    in.read(reinterpret_cast<char*>(bytes.data() + at), static_cast<std::streamsize>(n));
    // A short count without a stream error means the end came before the measured size.
    if (static_cast<std::size_t>(in.gcount()) != n) {
      error = in.bad() ? "The file cannot be read." : kFileChangedText;
      break;
    }
    if (progress) progress->Advance(static_cast<std::uint32_t>(n));
  }
  if (cancelled || !error.empty()) {
    if (shown) progress->Hide();
    bytes.clear();
    // clear() keeps the capacity, which may be as large as the whole file, so its release is
    // requested as well.
    bytes.shrink_to_fit();
    return false;
  }
  return true;
}

}  // namespace

bool ReadDropFileBytes(const std::string& path, std::uint64_t maximumBytes, const std::string& kindDescription,
                       std::string& bytes, std::string& error, CProbeDropFile::CProgressDisplay* progress) {
  return ReadDropFileBlocks(path, maximumBytes, kindDescription, bytes, error, progress);
}

bool ReadDropFileBytes(const std::string& path, std::uint64_t maximumBytes, const std::string& kindDescription,
                       std::vector<std::uint8_t>& bytes, std::string& error,
                       CProbeDropFile::CProgressDisplay* progress) {
  return ReadDropFileBlocks(path, maximumBytes, kindDescription, bytes, error, progress);
}

// Reads no more than the last byte and keeps the stream open for NextBlock.
bool CDropFileLines::Open(const std::string& filePath, std::uint64_t maximumBytes,
                          const std::string& kindDescription, std::string& error) {
  inMemory = false;
  text = {};
  if (!CheckDropFileSize(filePath, maximumBytes, kindDescription, size, error)) return false;
  file = std::make_unique<std::ifstream>(filePath, std::ios::binary);
  if (!*file) {
    error = "The file cannot be opened.";
    return false;
  }
  // An empty file counts as ended, so it has no unfinished last line.
  endsWithLineEnd = true;
  if (size > 0) {
    // The last byte tells whether the last line was ended: a carriage return alone ended it as well.
    char last = '\n';
    file->seekg(static_cast<std::streamoff>(size - 1));
    file->read(&last, 1);
    if (!*file) {
      error = "The file cannot be read.";
      return false;
    }
    endsWithLineEnd = last == '\n' || last == '\r';
  }
  return true;
}

// Blocks are later cut from these bytes without a copy, so the caller must keep them alive and
// unchanged while blocks are in use.
void CDropFileLines::Use(std::string_view bytes) {
  inMemory = true;
  text = bytes;
  size = bytes.size();
  endsWithLineEnd = bytes.empty() || bytes.back() == '\n' || bytes.back() == '\r';
}

// The offset must not exceed size, or the subtraction below wraps around. A block read from a file
// is valid only until the next call, which reuses the buffer.
bool CDropFileLines::NextBlock(CProbeDropFile::CProgressDisplay& progress, std::uint64_t at,
                               std::string_view& block, std::string& error) {
  if (!progress.ShouldContinue()) return false;
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kDropFileBlockBytes, size - at));
  if (inMemory) {
    block = text.substr(static_cast<std::size_t>(at), n);
    return true;
  }
  // A short read leaves the fail bit set, and seekg does nothing on a failed stream.
  file->clear();
  file->seekg(static_cast<std::streamoff>(at));
  // The buffer only grows, so a shorter last block fits in the one already there. It starts
  // uninitialised because the read fills all n bytes handed out.
  if (bufferSize < n) {
    buffer = std::make_unique_for_overwrite<char[]>(n);
    bufferSize = n;
  }
  file->read(buffer.get(), static_cast<std::streamsize>(n));
  if (!*file || static_cast<std::size_t>(file->gcount()) != n) {
    error = kFileChangedText;
    return false;
  }
  block = std::string_view(buffer.get(), n);
  return true;
}

// Gives the start of a sentence with the verb agreeing: "1 row was", but "0 rows were" and "2 rows
// were".
std::string DropFileRowsText(std::uint64_t rows) {
  return std::to_string(rows) + (rows == 1 ? " row was" : " rows were");
}

namespace ProbeDropFileKinds {

const Kind kRawDataFile{PelagonRDFFile::CFile::FileExtension(), PelagonRDFFile::CFile::FileDescription()};
const Kind kRawDataFileList{PelagonRDFFile::FileListExtension(), PelagonRDFFile::FileListDescription()};
const Kind kExportDataFile{CPelagonEDFFile::FileExtension(), CPelagonEDFFile::FileDescription()};
const Kind kRawXCTDFile{CPelagonRawXCTDTSKFile::FileExtension(), CPelagonRawXCTDTSKFile::FileDescription()};
const Kind kSEAS2000Binary{CSEAS2000BinaryXBTProbeDropFile::FileExtension(),
                           CSEAS2000BinaryXBTProbeDropFile::FileDescription()};
const Kind kBUFRMessage{CPelagonWMOBUFRXBTFile::FileExtension(), CPelagonWMOBUFRXBTFile::FileDescription()};

}  // namespace ProbeDropFileKinds

void BuildProbeDropFileFilter(MetFileIO::CFileFilter& filter) {
  using namespace ProbeDropFileKinds;
  const Kind zr12a{CZR12aDataFile::FileExtension(), CZR12aDataFile::FileDescription()};
  for (const Kind& kind :
       {kExportDataFile, zr12a, kRawDataFile, kRawDataFileList, kRawXCTDFile, kBUFRMessage, kSEAS2000Binary}) {
    MetFileIO::CFileFilterElement element;
    // Drops the leading dot, so ".abc" becomes "abc"; an empty extension would make substr throw.
    element.SetExtension(kind.extension.substr(1));
    element.SetDescription(kind.description);
    filter.Add(element);
  }
}

// Goes by the extension alone, without opening the file, and returns null when none matches.
std::unique_ptr<CProbeDropFile> MakeProbeDropFileReader(const std::string& path) {
  std::string extension = GetFileExtension(path);
  // The cast to unsigned char matters: tolower is undefined for negative char values other than
  // EOF.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The readers of SEAS 2000 and BUFR files come with their own formats.
  if (extension == PelagonRDFFile::CFile::FileExtension()) return std::make_unique<PelagonRDFFile::CFile>();
  if (extension == CPelagonEDFFile::FileExtension()) return std::make_unique<CPelagonEDFFile>();
  if (extension == CZR12aDataFile::FileExtension()) return std::make_unique<CZR12aDataFile>();
  if (extension == CPelagonRawXCTDTSKFile::FileExtension()) return std::make_unique<CPelagonRawXCTDTSKFile>();
  if (extension == CSEAS2000BinaryXBTProbeDropFile::FileExtension())
    return std::make_unique<CSEAS2000BinaryXBTProbeDropFile>();
  if (extension == CPelagonWMOBUFRXBTFile::FileExtension()) return std::make_unique<CPelagonWMOBUFRXBTFile>();
  return nullptr;
}

CProbeDropFile::CProgressDisplay& CProbeDropFile::GetProgressDisplay() {
  // One shared stand-by display, so callers get a valid reference even when none was set.
  static CProgressDisplay none;
  return progressDisplay ? *progressDisplay : none;
}

std::unique_ptr<CProbeDropFile> CreateProbeDropFileReader(const std::string& path,
                                                          CProbeDropFile::CProgressDisplay& progress) {
  std::unique_ptr<CProbeDropFile> reader = MakeProbeDropFileReader(path);
  if (reader) reader->SetProgressDisplay(progress);
  if (reader) reader->Read(progress, path);
  // Null therefore means either an unknown extension or a cancel, and progress tells which. A
  // cancel discards even a reader that has finished reading.
  if (!progress.ShouldContinue()) reader.reset();
  return reader;
}
