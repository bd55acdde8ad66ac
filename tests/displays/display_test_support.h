/*
 * Lets display code run against data held in memory and turns its drawing into text that tests can
 * compare. A test fills a CTableDataSet and adds it to a CTestDataSetManager, which passes the
 * news to the registered handlers. Code under test asks the set for wrappers, walks or looks up
 * its records through them and draws on a CRecordingCanvas, whose calls are kept in order as
 * strings. Wrappers and manager hold plain pointers and own no data set, so a set must outlive its
 * wrappers and its stay in the manager.
 */
#pragma once
#include <cstdlib>
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/data_set_manager.h"
#include "dataset/data_wrapper.h"
#include "support/plain_data_wrapper.h"
#include "displays/display_canvas.h"
#include "support/stub_data_set.h"

// A drop held as a table: one key (time) per record and one column per data id. Wrappers made from it
// see records added later.
class CTableDataSet : public CStubDataSet {
 public:
  explicit CTableDataSet(const std::string& name) : CStubDataSet(name) {}

  // Keeps every column as long as keys. Existing columns are first padded with InvalidValue, then
  // the given values overwrite the last place. If the first record has only id 9 and the second
  // has ids 9 and 10, column 10 becomes InvalidValue followed by its value.
  void AddRecord(double key, std::map<int, double> values) {
    keys.push_back(key);
    for (auto& [id, column] : columns) column.push_back(InvalidValue);
    for (auto& [id, value] : values) {
      auto& column = columns[id];
      // Matters only for a column just created by the lookup above: it fills in the earlier
      // records. A column that was already padded has the right size.
      column.resize(keys.size(), InvalidValue);
      column.back() = value;
    }
  }
  // Stores the bounds unchecked; wrappers limit them to the record count when they move to a bound
  // or apply the end.
  void SetWindow(unsigned start, unsigned end) {
    windowStart = start;
    windowEnd = end;
  }
  // Defined after CTableWrapper, whose full definition it needs. The caller owns the wrapper
  // returned.
  CDataWrapper* NewDataWrapper(int dataId) override;
  // Integer attributes answered as a drop answers them (its launch and termination indexes); others are
  // left alone.
  void GetAttributeInt(int id, int* out) override {
    if (auto found = intAttributes.find(id); found != intAttributes.end()) *out = found->second;
  }

  // Keys must be added in ascending order, because GetValueAtTime does a binary search over them
  // and AddRecord does not sort.
  std::vector<double> keys;
  std::map<int, std::vector<double>> columns;
  std::map<int, int> intAttributes;
  unsigned windowStart = 0;
  // The largest unsigned value leaves the window open: limited to the record count, it takes in
  // every record.
  unsigned windowEnd = static_cast<unsigned>(-1);
  // Records its wrappers read at their cursor (a walk's reads), over all of them.
  std::size_t cursorReads = 0;
};

// A cursor over one column, read live from the set. The cursor stays between 0 and the record
// count, where the count itself means past the last record. The window end is a copied number:
// records added later do not move it until one of the window end methods is called.
class CTableWrapper : public CPlainDataWrapper {
 public:
  CTableWrapper(CTableDataSet* set, int dataId) : set(set), dataId(dataId) { end = Count(); }

  // The copy has its own cursor and window end but shares the set, so its reads add to the same
  // cursorReads.
  CDataWrapper* Clone() const override { return new CTableWrapper(*this); }
  // An index past the data lands on the record count: with 3 records, MoveTo(10) sets the cursor
  // to 3.
  void MoveTo(unsigned index) override { cursor = index < Count() ? index : Count(); }
  void MoveToTime(const double*) override {}
  void MoveToWindowStart() override { MoveTo(set->windowStart); }
  void MoveToWindowEnd() override { MoveTo(set->windowEnd); }
  bool SetWindowStart(const double*) override { return false; }
  bool SetWindowEnd(const double*) override { return false; }
  void MoveNext() override {
    if (cursor < Count()) ++cursor;
  }
  void MovePrevious() override {
    if (cursor > 0) --cursor;
  }
  bool IsAtEnd() const override { return cursor >= Count(); }
  // Tests for equality, so a walk has to start at or before the end and go one record at a time to
  // meet it.
  bool IsAtWindowEnd() const override { return cursor == end; }
  void MoveToFirst() override { MoveTo(0); }
  bool IsPastEnd() const override { return IsAtEnd(); }
  void Rewind() override { MoveToFirst(); }
  void RewindToWindowStart() override { MoveToWindowStart(); }
  void Seek(unsigned index) override { MoveTo(index); }
  unsigned GetCurrentIndex() const override { return GetIndex(); }
  void ClearWindowEnd() override { end = Count(); }
  // The end is exclusive for a walk that stops at IsAtWindowEnd: with 10 records and a window end
  // of 4, the last record read is 3.
  void ApplyWindowEnd() override { end = std::min(set->windowEnd, Count()); }
  void SetWindowEndIndex(unsigned index) override { end = index < Count() ? index : Count(); }
  double GetWindowStart() const override { return 0; }
  double GetWindowEnd() const override { return 0; }
  // Only reads through the cursor are counted; GetValueAt and GetTimeAt leave the counter alone,
  // so a test can tell a walk from access by index.
  double GetValue() const override {
    ++set->cursorReads;
    return GetValueAt(cursor);
  }
  double GetTime() const override {
    ++set->cursorReads;
    return GetTimeAt(cursor);
  }
  double GetValueAt(unsigned i) const override { return i < Count() ? Column()[i] : GetMissingValue(); }
  double GetTimeAt(unsigned i) const override { return i < Count() ? set->keys[i] : GetMissingValue(); }
  // Interpolates linearly between the records on either side of the time. With keys 10 and 11 and
  // values 1 and 3, time 10.5 gives 1 + 2 * 0.5 / 1 = 2, provided that the gap tolerance allows
  // the 0.5 to the next key. Times after the last key give the missing value, not an
  // extrapolation.
  double GetValueAtTime(const double* time) const override {
    const double key = *time;
    if (key == GetMissingValue() || key < 0) return GetMissingValue();
    const auto found = std::lower_bound(set->keys.begin(), set->keys.end(), key);
    if (found == set->keys.end()) return GetMissingValue();
    const unsigned r = static_cast<unsigned>(found - set->keys.begin());
    const double k = *found;
    // Measures from the asked time to the next key, not between the two records. It comes before
    // the first-record case, so a time before the first key gets that record's value only within
    // the tolerance.
    if (k - key > kGapTolerance) return GetMissingValue();
    // An exact hit returns the stored value as it is. Handling record 0 here also keeps r - 1
    // below from wrapping round.
    if (r == 0 || k == key) return Column()[r];
    const double a = Column()[r - 1], b = Column()[r];
    if (a == GetMissingValue() || b == GetMissingValue()) return GetMissingValue();
    const double k0 = set->keys[r - 1];
    // The search and the exact-hit case leave k0 < key < k, so the divisor is above zero.
    return a + (b - a) * (key - k0) / (k - k0);
  }
  double GetLastValue() const override { return Count() ? Column().back() : GetMissingValue(); }
  double GetMaximum() const override { return Extreme(true); }
  double GetMinimum() const override { return Extreme(false); }
  unsigned GetRecordCount() const override { return Count(); }
  // Past the last record this gives the missing index, not the record count that the cursor holds.
  unsigned GetIndex() const override { return cursor < Count() ? cursor : GetMissingIndex(); }
  // These two report the set's bounds as stored, so the end may exceed the record count, unlike
  // the member end.
  unsigned GetWindowStartIndex() const override { return set->windowStart; }
  unsigned GetWindowEndIndex() const override { return set->windowEnd; }
  unsigned GetIndexAtTime(const double*) const override { return GetMissingIndex(); }
  int GetDataId() const override { return dataId; }

 private:
  unsigned Count() const { return static_cast<unsigned>(set->keys.size()); }
  // Throws for an id without a column, which is why NewDataWrapper checks for the column before it
  // makes a wrapper.
  const std::vector<double>& Column() const { return set->columns.at(dataId); }
  // The missing value doubles as "nothing found yet": the first real value replaces it, and an
  // empty column or one with only missing values returns it.
  double Extreme(bool largest) const {
    double result = GetMissingValue();
    for (double v : Column()) {
      if (v == GetMissingValue()) continue;
      if (result == GetMissingValue() || (largest ? v > result : v < result)) result = v;
    }
    return result;
  }
  CTableDataSet* set;
  int dataId;
  unsigned cursor = 0;
  unsigned end = 0;
};

inline CDataWrapper* CTableDataSet::NewDataWrapper(int dataId) {
  if (!columns.count(dataId)) return nullptr;
  auto* wrapper = new CTableWrapper(this, dataId);
  wrapper->MoveTo(0);
  return wrapper;
}

// Data sets by position and id, and the displays registered for news, as a display sees its manager.
class CTestDataSetManager : public CDataSetManager {
 public:
  unsigned GetDataSetCount() const override { return static_cast<unsigned>(sets.size()); }
  CDataSet* GetDataSetById(int id) override {
    for (CDataSet* s : sets)
      if (s->GetId() == id) return s;
    return nullptr;
  }
  const CDataSet* GetDataSetById(int id) const override {
    for (CDataSet* s : sets)
      if (s->GetId() == id) return s;
    return nullptr;
  }
  CDataSet* GetDataSetAt(unsigned i) override { return i < sets.size() ? sets[i] : nullptr; }
  const CDataSet* GetDataSetAt(unsigned i) const override { return i < sets.size() ? sets[i] : nullptr; }
  void RegisterHandler(CDataSetMessageHandler* handler) override { handlers.push_back(handler); }
  void UnregisterHandler(CDataSetMessageHandler* handler) override { handlers.remove(handler); }

  // The set is stored before the handlers hear of it, so they can already find it by id.
  void Add(CDataSet* set) {
    sets.push_back(set);
    for (auto* h : handlers) h->OnDataSetAdded(set->GetId());
  }
  // Told before the data set leaves, as the application's manager does.
  void Remove(CDataSet* set) {
    // The leaving set is still counted and found during these calls, so a handler that looks for
    // another set has to pass over this id.
    for (auto* h : handlers) h->OnDataSetRemoved(set->GetId());
    // The set must be in the list, since erasing at the end position is undefined.
    sets.erase(std::find(sets.begin(), sets.end(), set));
  }
  void Updated(CDataSet* set) {
    for (auto* h : handlers) h->OnDataSetUpdated(set->GetId());
  }

  std::vector<CDataSet*> sets;
  std::list<CDataSetMessageHandler*> handlers;
};

// Writes every drawing call with the state it draws in, one line each. Text is 6 pixels a character and
// 13 pixels high.
class CRecordingCanvas : public CCanvas {
 public:
  void DrawLine(int x1, int y1, int x2, int y2) override { Log("line", x1, y1, x2, y2, PenText()); }
  void Rectangle(int l, int t, int r, int b) override { Log("rect", l, t, r, b, PenText() + " " + BrushText()); }
  void Ellipse(int l, int t, int r, int b) override { Log("ellipse", l, t, r, b, PenText() + " " + BrushText()); }
  void FillRect(int l, int t, int r, int b) override { Log("fill", l, t, r, b, BrushText()); }
  void DrawText(int x, int y, const std::string& text) override {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "text %d,%d font=%d/%06X%s/esc%d ", x, y, Font.Size,
                  static_cast<unsigned>(Font.Color), Font.Bold ? "/bold" : "", Font.Escapement);
    // The text is appended as a string and not printed into the buffer, so a long one is not cut
    // off. A call at 5,7 with font size 8, black and a clear brush gives: text 5,7
    // font=8/000000/esc0 'abc' brush=clear
    calls.push_back(buffer + ("'" + text + "' ") + BrushText());
  }
  int TextWidth(const std::string& text) override { return 6 * static_cast<int>(text.size()); }
  int TextHeight(const std::string&) override { return 13; }
  void SetClipRect(int l, int t, int r, int b) override { Log("clip", l, t, r, b, ""); }
  void ClearClip() override { calls.push_back("noclip"); }

  std::string Text() const {
    std::string all;
    for (const auto& c : calls) all += c + "\n";
    return all;
  }
  // The calls that start with the word.
  std::vector<std::string> Only(const std::string& word) const {
    std::vector<std::string> result;
    // The space after the word makes it match whole, and the second test catches calls without
    // arguments such as noclip.
    for (const auto& c : calls)
      if (c.rfind(word + " ", 0) == 0 || c == word) result.push_back(c);
    return result;
  }

  std::vector<std::string> calls;

 private:
  std::string PenText() const {
    char buffer[64];
    // Colours are six hex digits with red in the lowest byte, so clRed reads 0000FF. Dotted style
    // and Not mode add a suffix; otherwise the text ends with the width.
    std::snprintf(buffer, sizeof buffer, "pen=%06X/%d%s%s", static_cast<unsigned>(Pen.Color), Pen.Width,
                  Pen.Style == TPenStyle::Dot ? "/dot" : "", Pen.Mode == TPenMode::Not ? "/not" : "");
    return buffer;
  }
  std::string BrushText() const {
    // A clear brush paints nothing, so its colour is left out and cannot make two equal drawings
    // differ.
    if (Brush.Style == TBrushStyle::Clear) return "brush=clear";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "brush=%06X", static_cast<unsigned>(Brush.Color));
    return buffer;
  }
  void Log(const char* what, int a, int b, int c, int d, const std::string& state) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s %d,%d,%d,%d ", what, a, b, c, d);
    calls.push_back(buffer + state);
  }
};

// The lines drawn while the plot is clipped (the curves), in the colour given.
inline std::vector<std::string> CurveLines(const CRecordingCanvas& canvas, const char* color) {
  // Replays the calls in order with a flag for the clip state. The colour must be written as
  // PenText writes it, six upper-case hex digits; the pen width after it is not compared.
  std::vector<std::string> result;
  bool clipped = false;
  for (const std::string& call : canvas.calls) {
    if (call.rfind("clip ", 0) == 0) clipped = true;
    if (call == "noclip") clipped = false;
    if (clipped && call.rfind("line ", 0) == 0 && call.find(std::string("pen=") + color) != std::string::npos)
      result.push_back(call);
  }
  return result;
}
