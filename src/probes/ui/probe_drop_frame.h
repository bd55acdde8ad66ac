#pragma once
#include <initializer_list>
#include <QAbstractTableModel>
#include <QLabel>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "framework/ui/system_element_form.h"
#include "probes/probe_drop_columns.h"

class CCustomFieldManager;
class CGraphGeneratorDisplay;
class CProbeDrop;
class CProbeDropAcquisition;
class CProbeDropConfiguration;
class CSingleDataSetManager;
class CVerudUvizezGraphGeneratorFactory;
class QAction;
class QActionGroup;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTableView;
class TGraphGeneratorFrame;
class TProbeDropFrame;

// A fixed-size label that shows its text cut at its end with an ellipsis where it does not fit, and the whole
// text as its hint.
class TEllipsisLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TEllipsisLabel(QWidget* parent = nullptr) : QLabel(parent) {}
  void SetFullText(const QString& text);
  QString GetFullText() const { return fullText; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Elide();
  QString fullText;
};

// A drop view's state bar: the state text is its caption, drawn on one line in the bar's own font (bold
// 19-pixel Tahoma), left-aligned, and cut where it reaches the buttons on the bar's right.
class TStateBarLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TStateBarLabel(QWidget* parent = nullptr) : QLabel(parent) {}
  // What is drawn in the text area (one line, cut at the area's right edge) and the font it is drawn in.
  QString GetShownText() const;
  QFont GetShownFont() const;
  // Where the text is drawn: the contents less the buttons on the bar's right.
  QRect TextArea() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class CProbeDropTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit CProbeDropTableModel(TProbeDropFrame& frame, QObject* parent = nullptr)
      : QAbstractTableModel(parent), frame(frame) {}
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : columns; }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void SetColumnCount(int count);
  // Appends rows up to count; never removes any.
  void GrowRows(int count);
  // Exactly count rows, every visible cell asked again.
  void SetRows(int count);
  void HeadingsChanged();

 private:
  TProbeDropFrame& frame;
  int rows = 0;
  int columns = 0;
};

// The view of one probe drop: a state bar with the exit button on top, the drop's information on the left,
// and on the right the drop's graph above its table of records. Every probe family derives its drop view
// from it and fills the table (record count, columns, cells) and chooses the default graph; the table's
// headings and cell formats come from one shared vocabulary. The graph is a graph display over the drop
// alone, drawn by the displays' graph view; the Show...Graph operations replace its profiles, all against
// depth, in the view's data mode and units. GUI thread only.
class TProbeDropFrame : public TSystemElementFrame {
  Q_OBJECT
 public:
  explicit TProbeDropFrame(CProbeDrop& drop, QWidget* parent = nullptr);
  ~TProbeDropFrame() override;

  CProbeDrop& GetDrop() const { return drop; }

  // A data-set update: new columns, new rows, the newest record when staying at the last one, the position.
  void OnNewData() override;
  // A change of the drop: columns, rows, the selection, the information panel and the position anew.
  void Refresh() override;

  // Called after every selection the view makes itself.
  virtual void SelectRecord(int row) {}
  virtual void ShowProbeDropInformation();
  virtual void ShowPosition();
  virtual void SaveProbeDropToFile() {}
  // The records of the drop's acquisition-time column (data element 0); 0 without one.
  virtual int GetRecordCount();
  virtual int GetColumnCount() { return 0; }
  virtual QString GetColumnHeading(int column) { return {}; }
  virtual QString GetCellText(int row, int column) { return {}; }
  virtual QString GetStateText(CProbeDropAcquisition& acquisition);
  virtual QString GetErrorText(CProbeDropAcquisition& acquisition);
  virtual QString GetVerifyingLaunchText(CProbeDropAcquisition& acquisition);
  virtual QString GetTerminationText(CProbeDrop& drop);
  // The acquisition time of the row as minutes, seconds and tenths; empty without an acquisition-time
  // column or for a row not below its record count.
  virtual QString GetAcquisitionTimeText(int row);
  // The family's graph; the temperature graph in the base.
  virtual void ShowDefaultGraph() { ShowTemperatureGraph(); }

  // The display choices of a drop configuration: graph, table, information panel, data mode and units.
  void ApplyDropConfiguration(CProbeDropConfiguration& configuration);
  // Puts the graph view of the drop into its place (the frame takes it); it shares the view's menu.
  void SetGraphView(QWidget* view);
  QWidget* GetGraphView() const { return GraphView; }

  // ---- The graph
  void ShowTemperatureGraph();
  void ShowConductivityGraph();
  void ShowSoundVelocityGraph();
  void ShowSalinityGraph();
  void ShowDensityGraph();
  void ShowXCTDGraph();
  void ShowXCPVelocityGraph();
  void ShowXCPVelocityAndTemperatureGraph();
  void ShowXCPTemperatureGraph();
  void ShowXCPRotationGraph();
  void ShowXBPDecelerationGraph();
  // "Set Default Scaling": every profile at its default scaling with the depth axis from -25 m to below the
  // terminal depth.
  void ResetDepthAxes();
  // The terminal depth cut down to whole hundreds, plus 100 (metres); deeper when the depth in use ends the
  // curve below the terminal depth.
  double GetDepthAxisMaximum() const;
  // The depth the graph plots: the one by the fall rate in use, as the table shows it (3 for the standard
  // equation, 4 for the IGOSS one, 5 for custom coefficients).
  int GetDepthDataId() const;
  CGraphGeneratorDisplay& GetGraphDisplay() const { return *graphDisplay; }
  TGraphGeneratorFrame* GetGraphFrame() const { return graphFrame; }
  CVerudUvizezGraphGeneratorFactory& GetGraphGeneratorFactory() const { return *graphFactory; }

  // A family's graph menu: a submenu of radio items, the first checked, each showing its graph and checking
  // itself; ShowCheckedGraph shows the graph of the checked item (of the first when none is).
  struct GraphChoice {
    QString caption;
    std::function<void()> show;
  };
  QMenu* AddGraphMenu(const QString& title, const std::vector<GraphChoice>& choices);
  // The "Set Default Scaling" item, appended to the view's menu. The family views' menus hold this item (each
  // family's form lists it, calling ResetDepthAxes); the base only builds it for them and shows none of its own.
  QAction* AddDefaultScalingItem();
  void ShowCheckedGraph();
  QAction* GetGraphItem(int index) const;

  bool IsDataModeOriginal() const { return dataMode == 1; }
  bool IsDataModeNoiseReduced() const { return dataMode == 2; }
  bool IsDataModeAveraged() const { return dataMode == 3; }
  int GetDataMode() const { return dataMode; }
  bool IsEnglishUnits() const { return displayUnits == 2; }
  // The units of the table and of the graph's temperature, sound velocity and depth axes.
  void UseMetricUnits();
  void UseEnglishUnits();
  // The graph's temperature, sound velocity and depth axes in metric or English units, then a redraw.
  void ApplyMetricConversions();
  void ApplyEnglishConversions();
  // The text of one cell of the owner-data table (the model asks cell by cell).
  QString FillListItem(int row, int column);
  bool IsStayingAtLastRecord() const;

  // ---- The shared column headings, in the units the view shows.
  QString GetAcquisitionTimeHeading() const { return Heading(ProbeDropQuantity::AcquisitionTime); }
  QString GetDropTimeHeading() const { return Heading(ProbeDropQuantity::DropTime); }
  QString GetDepthHeading() const { return Heading(ProbeDropQuantity::Depth); }
  QString GetResistanceHeading() const { return Heading(ProbeDropQuantity::Resistance); }
  QString GetTemperatureHeading() const { return Heading(ProbeDropQuantity::Temperature); }
  QString GetConductivityHeading() const { return Heading(ProbeDropQuantity::Conductivity); }
  QString GetSoundVelocityHeading() const { return Heading(ProbeDropQuantity::SoundVelocity); }
  QString GetFrequencyHeading() const { return Heading(ProbeDropQuantity::Frequency); }
  QString GetDensityHeading() const { return Heading(ProbeDropQuantity::Density); }
  QString GetSalinityHeading() const { return Heading(ProbeDropQuantity::Salinity); }
  QString GetInputPowerHeading() const { return Heading(ProbeDropQuantity::InputPower); }
  QString GetSignalPowerHeading() const { return Heading(ProbeDropQuantity::SignalPower); }
  QString GetNorthSouthVelocityHeading() const { return Heading(ProbeDropQuantity::NorthSouthVelocity); }
  QString GetEastWestVelocityHeading() const { return Heading(ProbeDropQuantity::EastWestVelocity); }
  QString GetVelocityErrorHeading() const { return Heading(ProbeDropQuantity::VelocityError); }
  QString GetRotationHeading() const { return Heading(ProbeDropQuantity::Rotation); }
  QString GetChannelPowerTHeading() const { return Heading(ProbeDropQuantity::ChannelPowerT); }
  QString GetChannelPowerEHeading() const { return Heading(ProbeDropQuantity::ChannelPowerE); }
  QString GetChannelPowerHHeading() const { return Heading(ProbeDropQuantity::ChannelPowerH); }
  QString GetDecelerationHeading() const { return Heading(ProbeDropQuantity::Deceleration); }

  // ---- Number and cell formats; a cell takes its value in the base unit.
  static QString FormatValue1(double value);
  static QString FormatValue2(double value);
  static QString FormatValue3(double value);
  static QString FormatValue6(double value);
  static QString FormatTime1(double seconds);
  static QString FormatTime2(double seconds);
  static QString FormatTime3(double seconds);
  QString FormatFrequencyCell(double value) const { return Cell(ProbeDropCell::Frequency, value); }
  QString FormatDepthCell(double value) const { return Cell(ProbeDropCell::Depth, value); }
  QString FormatResistanceCell(double value) const { return Cell(ProbeDropCell::Resistance, value); }
  QString FormatTemperatureCell(double value) const { return Cell(ProbeDropCell::Temperature, value); }
  QString FormatConductivityCell(double value) const { return Cell(ProbeDropCell::Conductivity, value); }
  QString FormatSoundVelocityCell(double value) const { return Cell(ProbeDropCell::SoundVelocity, value); }
  QString FormatSalinityCell(double value) const { return Cell(ProbeDropCell::Salinity, value); }
  QString FormatDensityCell(double value) const { return Cell(ProbeDropCell::Density, value); }

  // The text shown for a missing value.
  const QString missingText = QStringLiteral("//");

  // The state bar (its caption), the exit button and the three areas.
  QLabel* PanelTop;
  QPushButton* ButtonExit;
  QWidget* PanelLeft;
  QScrollArea* ScrollBox;
  QWidget* ScrollContent;
  QWidget* PanelMain;
  QSplitter* SplitterMain;
  QWidget* GraphView;
  QTableView* ListView;
  CProbeDropTableModel* ListModel;

  // Information panel: caption and value label of each row.
  TEllipsisLabel* LabelProbeTypeNameLabel;
  TEllipsisLabel* LabelProbeTypeName;
  TEllipsisLabel* LabelDateTimeLabel;
  TEllipsisLabel* LabelDateTime;
  TEllipsisLabel* LabelFileNameLabel;
  TEllipsisLabel* LabelFileName;
  TEllipsisLabel* LabelProbeSerialNumberLabel;
  TEllipsisLabel* LabelProbeSerialNumber;
  TEllipsisLabel* LabelLatitudeLabel;
  TEllipsisLabel* LabelLatitude;
  TEllipsisLabel* LabelLongitudeLabel;
  TEllipsisLabel* LabelLongitude;
  TEllipsisLabel* LabelOceanDepthLabel;
  TEllipsisLabel* LabelOceanDepth;
  TEllipsisLabel* LabelOperatorNameLabel;
  TEllipsisLabel* LabelOperatorName;
  TEllipsisLabel* LabelSequenceNumberLabel;
  TEllipsisLabel* LabelSequenceNumber;
  TEllipsisLabel* LabelDAQDescriptionLabel;
  TEllipsisLabel* LabelDAQDescription;
  TEllipsisLabel* LabelDAQNameLabel;
  TEllipsisLabel* LabelDAQName;
  std::array<TEllipsisLabel*, 16> LabelCustomFieldLabel{};
  std::array<TEllipsisLabel*, 16> LabelCustomField{};
  TEllipsisLabel* LabelMemoLabel;
  QPlainTextEdit* Memo;

  QMenu* PopupMenu;
  QAction* MenuHideGraphicalDisplay;
  QAction* MenuHideTabularDisplay;
  QAction* MenuHideProbeDropInformation;
  QAction* MenuEditProbeDropInformation;
  QAction* MenuEditProbeConfiguration;
  QAction* MenuSaveToFile;
  QAction* MenuDisplayOriginalData;
  QAction* MenuDisplayNoiseReducedData;
  QAction* MenuDisplayAveragedData;
  QAction* MenuUnitsMetric;
  QAction* MenuUnitsEnglish;
  QMenu* PopupMenuListView;
  QAction* MenuSetLaunchTime;
  QAction* MenuResetLaunchTime;
  QAction* MenuKeepUp;

  // The vertical scroll range of the information panel, as the last layout or fill left it.
  int GetInformationScrollRange() const;
  int GetFirstCustomFieldTop() const { return firstCustomFieldTop; }

 public slots:
  void ButtonExitClick();
  void MenuHideGraphicalDisplayClick();
  void MenuHideTabularDisplayClick();
  void MenuHideProbeDropInformationClick();
  void MenuEditProbeDropInformationClick();
  void MenuEditProbeConfigurationClick();
  void MenuDataModeClick(int mode);
  void MenuUnitsClick(bool english);
  void MenuSetLaunchTimeClick();
  void MenuResetLaunchTimeClick();
  void ListViewDblClick();
  void ListViewSelectItem(int row);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The row the table has selected, -1 for none.
  int SelectedRow() const;
  // Before the view has a window: widens it to the least width that shows every state line of the drop
  // whole beside the bar's buttons, never narrower than its design.
  void FitStateBar(CProbeDropAcquisition& acquisition);
  // Before the view has a window: widens it to the least width whose graph status box shows its lines
  // ("Cursor:", "Last Value:", "Closest Value:") whole for the profiles drawn, never narrower than its
  // design.
  void FitGraphStatus();

 private:
  QString Heading(ProbeDropQuantity quantity) const;
  QString Cell(ProbeDropCell cell, double value) const;
  void BuildTop();
  void BuildInformationPanel();
  void BuildMain();
  void BuildMenus();
  void LayoutInformationPanel();
  void SetInformationText(TEllipsisLabel* label, const QString& text);
  void SetPositionText(TEllipsisLabel* label, double value);
  void SetOceanDepthText(double depth);
  // The caption and value of custom field row (from 0), hidden when the drop has no such field.
  void ShowCustomField(int row, const CCustomFieldManager& fields);
  void SynchroniseColumns();
  // Appends rows up to the record count; only Refresh shrinks the list.
  void GrowListToRecordCount();
  void UpdateListCount();
  void SelectLastRecord();
  void SetScrollRange(int range);
  void LimitTableHeight();
  void CreateGraphView();
  // By data mode: the builder of the unfiltered, noise-reduced or averaged data.
  void ShowGraph(void (CVerudUvizezGraphGeneratorFactory::*original)(CGraphGeneratorDisplay&),
                 void (CVerudUvizezGraphGeneratorFactory::*noiseReduced)(CGraphGeneratorDisplay&),
                 void (CVerudUvizezGraphGeneratorFactory::*averaged)(CGraphGeneratorDisplay&));
  void ApplyAxisRanges();
  void ApplyConversions(bool english);
  // Puts the graph on the depth in use, after the drop was processed with another fall rate.
  void FollowDepthInUse();
  void RedrawGraph();

  CProbeDrop& drop;
  int displayUnits = 1;
  int dataMode = 1;
  int firstCustomFieldTop = 0;
  int memoTop = 0;
  std::unique_ptr<CSingleDataSetManager> dataSetManager;
  // The application's graph builders.
  CVerudUvizezGraphGeneratorFactory* graphFactory = nullptr;
  std::unique_ptr<CGraphGeneratorDisplay> graphDisplay;
  TGraphGeneratorFrame* graphFrame = nullptr;
  QActionGroup* graphItems = nullptr;
  std::vector<std::function<void()>> graphChoices;
};

// Binds a live drop's exit button to its acquisition: "End Probe Drop" ends the running drop, "Exit Probe
// Drop" asks to close the drop once it has ended.
class CExitButtonHandler : public QObject {
  Q_OBJECT
 public:
  CExitButtonHandler(CProbeDropAcquisition& acquisition, QPushButton* button);
  // Caption and image after the acquisition's running state, when it changed since last shown.
  void Update();
  void OnClick();

 private:
  CProbeDropAcquisition& acquisition;
  QPushButton* button;
  bool shownRunning;
};

// The view of a live drop whose family has no view of its own: the drop view with the state bar and the exit
// button following the acquisition. It also stands for the live part that every family's acquisition frame
// has alike (the acquisition, its CExitButtonHandler, the state bar with its loss notes): the XBT, XBP, XCP,
// XSV and air-launched XBT live views derive from it and hold their stored view's columns and menus as a
// member, so that the live part is written once for all families rather than again in each. The drop
// configuration's display choices are each family's last step, once its readouts are made, so this part
// leaves them to the family (and to the registration for the view of its own).
class TProbeDropAcquisitionFrame : public TProbeDropFrame {
  Q_OBJECT
 public:
  TProbeDropAcquisitionFrame(CProbeDropAcquisition& acquisition, QWidget* parent = nullptr);
  void OnNewData() override;
  void Refresh() override;
  CExitButtonHandler& GetExitButtonHandler() { return exitButton; }

 protected:
  void ShowState();
  // The readouts at the head of the left panel, in order, and the information below them down to the unit's
  // name at its foot.
  void PlaceReadouts(std::initializer_list<QWidget*> readouts);

 private:
  CProbeDropAcquisition& acquisition;
  CExitButtonHandler exitButton;
};

// Registers the drop view (frame kind "ProbeDrop") and the drop information dialog.
void RegisterProbeDropScreens();
