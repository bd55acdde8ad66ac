#pragma once
#include <cstdint>
#include <istream>
#include <list>
#include <ostream>
#include <string>
#include <vector>

#include "displays/display_canvas.h"
#include "displays/graph/graphgenerator_profiles_configuration.h"

class CDataSet;

// What a profile knows of one data set: its colour and line style, whether it is shown, and up to where
// its curve has been drawn.
struct CProfileData {
  bool mShown = true;
  std::uint32_t mDataSetId = 0;
  std::uint32_t mLastDrawnIndex = kRecordIndexNone;
  std::int32_t mLineStyle = static_cast<std::int32_t>(kLineStyleLine);
  TColor mColor = 0;
  std::string mName;
};

// One plotted relation of a graph: its settings and one entry per data set, kept in name order. Draws its
// axes and the curves of its data sets, whole or continued as records arrive, and carries the zoom, pan and
// read-out operations of the graph frame.
class CProfile {
 public:
  using EntryList = std::list<CProfileData>;

  explicit CProfile(CGraphGeneratorProfileFactory* factory) : mConfiguration(factory) {}
  virtual ~CProfile();
  CProfile(const CProfile&) = delete;
  CProfile& operator=(const CProfile&) = delete;

  CProfileConfiguration& GetConfiguration() { return mConfiguration; }
  const CProfileConfiguration& GetConfiguration() const { return mConfiguration; }
  void ReadFrom(std::istream& stream) { mConfiguration.ReadFrom(stream); }
  void WriteTo(std::ostream& stream) const { mConfiguration.WriteTo(stream); }
  bool HasName(const std::string& name) const { return mConfiguration.GetName() == name; }
  void OnAxisDataChanged() {}

  // ---- Data-set entries
  void AddDataSet(CDataSet& dataSet);
  void RemoveDataSet(int id);
  void ClearDataSets();
  bool ShowDataSet(int id);
  bool HideDataSet(int id);
  EntryList::iterator FindEntry(int id);
  EntryList::const_iterator FindEntry(int id) const;
  EntryList::iterator EntriesBegin() { return mEntries.begin(); }
  EntryList::iterator EntriesEnd() { return mEntries.end(); }
  TColor GetDataSetColor(int id) const;

  // ---- Layout and curves
  void SetPlotRectangle(int left, int top, int right, int bottom);
  void DrawDataSet(CCanvas& canvas, CDataSet& dataSet);
  void DrawNewRecords(CCanvas& canvas, CDataSet& dataSet);
  void DrawRecords(CCanvas& canvas, CDataSet& dataSet, std::uint32_t first, std::uint32_t end);

  // ---- Axes (plot rectangle: left, top, right, bottom)
  struct TPlotRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
  };
  void DrawAxes(CCanvas& canvas, const TPlotRect& rectangle, int currentDataSetId);
  // How far the horizontal axis' labels reach past the plot's left and right edges in the canvas's font, at
  // the present range: a label is centred on its tick, so the first and last ones stick out by half their
  // width. Zero for an edge the axis does not reach (a left or right part) and for a hidden axis.
  void GetHorizontalLabelReach(CCanvas& canvas, int& left, int& right) const;

  // ---- Scaling
  void ZoomOut();
  void ZoomToRectangle(int left, int top, int right, int bottom);
  void Pan(int xFrom, int xTo, int yFrom, int yTo);
  void ZoomAt(int x, int y, double factor);
  void ZoomInAt(int x, int y) { ZoomAt(x, y, -0.1); }
  void ZoomOutAt(int x, int y) { ZoomAt(x, y, 0.1); }
  void ScaleToDataSet(CDataSet& dataSet);

  // ---- Read-out
  std::string FormatHorizontalPixel(int x) const { return mConfiguration.FormatHorizontalPixel(x); }
  std::string FormatVerticalPixel(int y) const { return mConfiguration.FormatVerticalPixel(y); }
  std::string FormatLastHorizontalValue(CDataSet& dataSet) const;
  std::string FormatLastVerticalValue(CDataSet& dataSet) const;
  bool FindClosestPoint(CDataSet& dataSet, int x, int y, double& horizontalValue, double& verticalValue) const;
  bool FindPointAlongVerticalLine(CDataSet& dataSet, int x, double& horizontalValue, double& verticalValue) const;
  bool FindPointAlongHorizontalLine(CDataSet& dataSet, int y, double& horizontalValue, double& verticalValue) const;
  void DrawHighlight(CCanvas& canvas, CDataSet& dataSet, double horizontalValue, double verticalValue);

 private:
  struct PointAxis;
  enum class Search { Closest, AlongVertical, AlongHorizontal };
  bool FindPoint(CDataSet& dataSet, Search search, int x, int y, double& horizontalValue, double& verticalValue) const;
  // The records a curve takes: from the first (or the launch) to the last (or the termination).
  std::uint32_t CurveStart(CDataSet& dataSet, const CDataWrapper& wrapper) const;
  std::uint32_t CurveEnd(CDataSet& dataSet, const CDataWrapper& wrapper) const;
  // The last read-out search: while the cursor, the scales and the window stay and records only arrive at
  // the end, the next search goes on from where this one stopped instead of walking the drop again.
  struct ReadOut {
    bool valid = false;
    int dataSetId = -1;
    Search search = Search::Closest;
    int x = 0, y = 0;
    const void* parts[4] = {};  // the locators and data of both axes
    CAxisScale hs, vs;
    bool priorToLaunch = false, afterTermination = false;
    int launch = 0, termination = 0;  // the drop's, as it answers them
    double windowEnd = 0;
    std::uint32_t start = 0, end = 0;
    double lastKey = 0;  // of the record before `end`, to notice records replaced under the search
    double best = 0;
    std::uint32_t found = 0;
  };
  std::string AxisTitle(const std::string& axisTitle) const;
  void DrawHorizontalScaleLines(CCanvas& canvas, const CAxisScale& h, const CAxisScale& v,
                                const std::vector<CAxisPoints>& points);
  void DrawHorizontalAxisLabels(CCanvas& canvas, const CAxisScale& h, const CAxisScale& v,
                                std::vector<CAxisPoints>& points);
  void DrawHorizontalAxisTitle(CCanvas& canvas, const CAxisScale& h, const CAxisScale& v);
  void DrawVerticalScaleLines(CCanvas& canvas, const CAxisScale& h, const CAxisScale& v,
                              const std::vector<CAxisPoints>& points);
  void DrawVerticalAxisLabels(CCanvas& canvas, const CAxisScale& h, const CAxisScale& v,
                              std::vector<CAxisPoints>& points, const TPlotRect& rectangle);
  void DrawVerticalAxisTitle(CCanvas& canvas, const CAxisScale& h, const CAxisScale& v, const TPlotRect& rectangle);

  EntryList mEntries;
  CProfileConfiguration mConfiguration;
  mutable ReadOut mReadOut;
};
