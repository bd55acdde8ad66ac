/*
 * Turns scenario text into a Scenario, one "key = value" line at a time, and throws
 * std::runtime_error with the line number at the first line it can't accept. ParseScenario strips
 * comments and blanks, splits at the first "=" and hands the value to a LineReader, whose stream
 * position carries from one read to the next. Each branch takes the words its key needs, and End
 * then rejects leftovers. Keys that don't appear leave the Scenario defaults in place.
 */
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "unit_simulator.h"

namespace unitsim {

namespace {

// Also strips "\r", since LoadScenarioFile reads in binary and CRLF files keep it at the end of
// each line.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

struct LineReader {
  int line;
  std::istringstream words;

  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error("scenario line " + std::to_string(line) + ": " + what);
  }

  std::string Word() {
    std::string w;
    words >> w;
    return w;
  }

  // The whole word must be a finite number: "12m" fails because parsing stops at the "m", and "+5"
  // fails because from_chars takes no leading plus. A missing word is reported without the "not
  // ..." part.
  double Number(const std::string& what) {
    const std::string w = Word();
    double v = 0;
    const auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (w.empty() || error != std::errc() || end != w.data() + w.size() || !std::isfinite(v))
      Fail("a number is needed for " + what + (w.empty() ? "" : ", not \"" + w + "\""));
    return v;
  }

  // Takes the text as an argument instead of reading a word, because ParseFault has already cut it
  // out of "name=value". Overflow fails too, through the error code.
  int64_t Integer(const std::string& text, const std::string& what) const {
    int64_t v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
      Fail("a whole number is needed for " + what + ", not \"" + text + "\"");
    return v;
  }

  // Needs no return after Fail, which is [[noreturn]] and throws.
  bool YesNo(const char* yes, const char* no) {
    const std::string w = Word();
    if (w == yes) return true;
    if (w == no) return false;
    Fail(std::string("\"") + yes + "\" or \"" + no + "\" is needed, not \"" + w + "\"");
  }

  void End() {
    std::string rest;
    if (words >> rest) Fail("unexpected \"" + rest + "\"");
  }
};

// The kind comes first, then options in any order. With "late opcode=5 delay_ms=200", the loop
// sets opcode 5 and delay_ms 200 and leaves the other fields at their defaults.
WireFault ParseFault(LineReader& in) {
  WireFault f;
  const std::string kind = in.Word();
  if (kind == "late")
    f.kind = WireFault::Kind::Late;
  else if (kind == "silent")
    f.kind = WireFault::Kind::Silent;
  else if (kind == "split")
    f.kind = WireFault::Kind::Split;
  else if (kind == "short")
    f.kind = WireFault::Kind::Short;
  else if (kind == "close")
    f.kind = WireFault::Kind::Close;
  else if (kind == "long")
    f.kind = WireFault::Kind::Long;
  else
    in.Fail("unknown fault \"" + kind + "\"");
  // Options are split on whitespace, so "opcode = 5" fails at the bare word "opcode".
  for (std::string option; in.words >> option;) {
    const auto eq = option.find('=');
    if (eq == std::string::npos) in.Fail("option=value is needed, not \"" + option + "\"");
    const std::string name = option.substr(0, eq);
    const int64_t v = in.Integer(option.substr(eq + 1), name);
    // Checked before the casts below, so the value fits an int. A larger "extra" is not an error
    // but is cut to 4096.
    if (v < 0 || v > 100000000) in.Fail(name + " out of range");
    if (name == "opcode")
      f.opcode = static_cast<int>(v);
    else if (name == "after")
      f.after_records = static_cast<uint64_t>(v);
    else if (name == "count")
      f.count = static_cast<int>(v);
    else if (name == "delay_ms")
      f.delay_ms = static_cast<int>(v);
    else if (name == "held")
      f.held = v != 0;
    else if (name == "extra")
      f.extra_bytes = static_cast<int>(std::min<int64_t>(v, 4096));
    else
      in.Fail("unknown fault option \"" + name + "\"");
  }
  return f;
}

}  // namespace

Scenario ParseScenario(const std::string& text) {
  Scenario s;
  std::istringstream lines(text);
  std::string raw;
  // The count advances on skipped lines too, so messages match the line numbers of the text.
  for (int number = 1; std::getline(lines, raw); ++number) {
    const std::string line = Trim(raw.substr(0, raw.find('#')));
    if (line.empty()) continue;
    // Only the first "=" separates key from value; those in fault options stay in the value.
    const auto eq = line.find('=');
    // Built before the check for "=" so that Fail can already report the line number.
    LineReader in{number, std::istringstream(eq == std::string::npos ? "" : line.substr(eq + 1))};
    if (eq == std::string::npos) in.Fail("\"key = value\" is needed");
    const std::string key = Trim(line.substr(0, eq));
    if (key == "launch_delay")
      s.launch_delay_seconds = in.Number(key);
    else if (key == "noise")
      s.noise = in.Number(key);
    else if (key == "seed")
      s.seed = static_cast<uint32_t>(in.Number(key));
    else if (key == "fall_rate")
      s.fall_a = in.Number(key), s.fall_b = in.Number(key);
    else if (key == "terminal_depth")
      s.terminal_depth = in.Number(key);
    else if (key == "broken_wire_depth")
      s.broken_wire_depth = in.Number(key);
    else if (key == "loop_resistance")
      s.loop_resistance = in.Number(key);
    else if (key == "reload_seconds")
      s.reload_seconds = in.Number(key);
    else if (key == "lap_at_record")
      s.lap_at_record = static_cast<int64_t>(in.Number(key));
    else if (key == "threshold_mismatch")
      s.threshold_mismatch = in.YesNo("yes", "no");
    else if (key == "self_test")
      s.self_test_fails = !in.YesNo("pass", "fail");
    else if (key == "ignore_start")
      s.ignore_start_commands = static_cast<int>(in.Number(key));
    else if (key == "stream_unasked")
      s.stream_unasked = in.YesNo("yes", "no");
    else if (key == "ring_pointers_out")
      s.ring_pointers_out_at_record = static_cast<int64_t>(in.Number(key));
    else if (key == "write_index_jump") {
      s.write_index_jump_at_record = static_cast<int64_t>(in.Number(key));
      s.write_index_jump = static_cast<int>(in.Number(key));
    } else if (key == "repeat_frame")
      s.repeat_frame_at_record = static_cast<int64_t>(in.Number(key));
    else if (key == "far_index")
      s.far_index_at_record = static_cast<int64_t>(in.Number(key));
    else if (key == "xcp_field") {
      s.xcp_fh = in.Number("Fh");
      s.xcp_fz = in.Number("Fz");
    } else if (key == "point") {
      ProfilePoint p;
      p.depth = in.Number("depth");
      p.temperature = in.Number("temperature");
      double* optional[] = {&p.conductivity, &p.sound_velocity, &p.extra, &p.north};
      for (double* field : optional) {
        // Skipping whitespace first makes eof() show whether another word follows. Optional values
        // are positional: "100 15 45" sets depth, temperature and conductivity, then stops, and
        // giving extra requires conductivity and sound velocity before it.
        if (in.words >> std::ws, in.words.eof()) break;
        *field = in.Number("a profile value");
      }
      // Points may come in any order, since RecordSource sorts them by depth; with none, it uses
      // DefaultProfile.
      s.profile.push_back(p);
    } else if (key == "fault") {
      s.faults.push_back(ParseFault(in));
    } else {
      in.Fail("unknown key \"" + key + "\"");
    }
    in.End();
  }
  return s;
}

Scenario LoadScenarioFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read scenario file \"" + path + "\": " + std::strerror(errno));
  std::ostringstream text;
  // An empty file gives empty text and so a Scenario with its defaults, not an error.
  text << file.rdbuf();
  return ParseScenario(text.str());
}

}  // namespace unitsim
