/*
 * Builds a fixed list of host sentences, frames each one and writes them between two random lines,
 * with runs of empty lines as separators and one closing sentence at the end. Both public forms of
 * the script go through the same writer and differ in where a random line gets its numbers: from
 * the caller's source, or from the C library's generator, seeded anew for each line.
 */
#include "hostremote/hostremote_debugfile.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <vector>

#include "hostremote/hostremote_checksum.h"

namespace {

constexpr std::size_t kRandomLineLength = 65536;

// The order counts: TestSentences gives the first ten, "T-4" to "Low Tide", the depth and equation
// sentences as well, so a name inserted among them pushes another out.
const char* const kProbeTypes[] = {"T-4",     "T-5",     "T-6",     "T-7",      "T-10",   "T-11",
                                   "T-11 (Fine Structure)", "T-11 FS", "Grey Kelp", "Low Tide",
                                   "SSXBT",   "UIXBT",   "XSV-01",  "XSV-02",   "XSV-03", "SSXSV",
                                   "UIXSV",   "XCTD-01", "XCTD-02", "XCTD-03",  "XCTD-TD", "XCTD-1",
                                   "XCTD-2",  "XCTD-3",  "DXCTD-1", "DXCTD-2",  "SSXCTD-1", "SSCTD"};

std::vector<std::string> TestSentences() {
  const std::string host = "ZR40HOST,";
  std::vector<std::string> sentences{host + "IHR"};
  for (const char* item : {"ALL", "LASTERROR", "DROP", "LOADLAUNCH", "ZR40", "PROBE", "PROTOCOL", "TRANSFER",
                           "UNITS", "VERSION"})
    sentences.push_back(host + "QST," + item);
  for (int i = 0; i < 7; ++i) sentences.push_back(host + "QST,ALL");
  for (const char* type : kProbeTypes) sentences.push_back(host + "SPT," + type + ",,,,");
  for (int t = 0; t < 10; ++t) {
    sentences.push_back(host + "SPT," + kProbeTypes[t] + ",,,,");
    // The type field stays empty here, so these depths, 100 to 1200, apply to the type chosen by
    // the sentence before them.
    for (int depth = 100; depth <= 1200; depth += 100) sentences.push_back(host + "SPT,,,,," + std::to_string(depth));
    for (const char* equation : {"IGOSS", "DEFAULT", "ORIGINAL", "CUSTOM", "DEFAULT"})
      sentences.push_back(host + "SPT,," + equation + ",,,");
  }
  for (const char* argument : {"1", "0", "", "12", "60", "100", "1000", "10000", "100000", "1000000", "asds", "@#$", "1"})
    sentences.push_back(host + "SSU," + argument);
  return sentences;
}

}  // namespace

void WriteRandomCharacterLine(std::ostream& stream, std::size_t count, const HostRemoteRandom& random) {
  char buffer[256];
  std::size_t used = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // A random 1000 leaves 60 and gives code 92. No control character can come out, so the line
    // never breaks early.
    buffer[used++] = static_cast<char>(random() % 94 + 32);
    // Characters go out in blocks of 256; a line of 65536 fills exactly 256 blocks and leaves
    // nothing for the write after the loop.
    if (used == sizeof buffer) {
      stream.write(buffer, static_cast<std::streamsize>(used));
      used = 0;
    }
  }
  if (used) stream.write(buffer, static_cast<std::streamsize>(used));
}

void WriteRandomCharacterLine(std::ostream& stream, std::size_t count) {
  // This restarts std::rand for the whole program, not just for this line.
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  WriteRandomCharacterLine(stream, count, [] { return static_cast<unsigned>(std::rand()); });
}

void WriteEmptyLine(std::ostream& stream) { stream.write("\r\n", 2); }

void WriteHostRemoteTestSentence(std::ostream& stream, const std::string& sentence) {
  // The checksum covers the text between "$" and "*", without either sign.
  const std::string line = "$" + sentence + "*" + HostRemoteChecksum(sentence) + "\r\n";
  stream.write(line.data(), static_cast<std::streamsize>(line.size()));
}

namespace {

// The script, asking for the random source of each random line as that line begins.
void WriteTestScriptLines(std::ostream& stream, const std::function<HostRemoteRandom()>& lineRandom) {
  WriteRandomCharacterLine(stream, kRandomLineLength, lineRandom());
  // The random line has no line end of its own: the first of these ends it, and four empty lines
  // remain.
  for (int i = 0; i < 5; ++i) WriteEmptyLine(stream);
  for (const std::string& sentence : TestSentences()) WriteHostRemoteTestSentence(stream, sentence);
  for (int i = 0; i < 5; ++i) WriteEmptyLine(stream);
  WriteRandomCharacterLine(stream, kRandomLineLength, lineRandom());
  for (int i = 0; i < 5; ++i) WriteEmptyLine(stream);
  WriteHostRemoteTestSentence(stream, "ZR40HOST,SHR");
}

}  // namespace

void WriteHostRemoteTestScript(std::ostream& stream, const HostRemoteRandom& random) {
  // Each random line gets its own copy of the source, so a source that keeps its state inside
  // itself starts both lines alike.
  WriteTestScriptLines(stream, [&random] { return random; });
}

void WriteHostRemoteTestScript(const std::string& path, const HostRemoteClock& clock) {
  const HostRemoteClock now = clock ? clock : HostRemoteClock([] { return std::time(nullptr); });
  // Binary mode keeps each CR LF as the two bytes written.
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  // Each random line is drawn from the C library's generator, seeded from the clock as the line begins.
  WriteTestScriptLines(stream, [&now] {
    std::srand(static_cast<unsigned>(now()));
    return HostRemoteRandom([] { return static_cast<unsigned>(std::rand()); });
  });
  stream.flush();
}
