#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>

#include <memory>

#include "displays/display_canvas.h"
#include "displays/graph/graphgenerator.h"

// A drop-down list of named colours with a custom entry that opens a colour chooser.
class TColorBox : public QComboBox {
  Q_OBJECT

 public:
  TColorBox(bool systemColors, QWidget* parent);
  void SetColor(TColor color);
  TColor GetColor() const;

 signals:
  void ColorChanged();

 private:
  void AddColor(const QString& name, TColor color);
  int previous = 0;
  bool choosing = false;
};

// The editor of one graph display: colours, cursor and highlight modes, and its profiles with every setting
// of the selected one. Lists, boxes and colours write their setting the moment they change. A typed axis
// range end turns its edit white or red as it is typed and is stored when the operator confirms it (Close,
// another profile, new axis data or units, Add), so that a half-typed number never reaches the live
// profile; a red one stores nothing. The dialog has only "Close".
class TGraphGeneratorConfigurationFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TGraphGeneratorConfigurationFrame(CGraphGeneratorDisplay* display, QWidget* parent = nullptr);
  ~TGraphGeneratorConfigurationFrame() override;

  bool Execute();
  virtual void LoadFromDisplay();
  virtual void Apply() {}

  // The list index of a stored label position and back.
  static int HorizontalPositionToIndex(int value);
  static int HorizontalPositionFromIndex(int index);
  static int VerticalPositionToIndex(int value);
  static int VerticalPositionFromIndex(int index);

  // Stores the axis range ends typed for the current profile that its axes take; an end the axis refuses
  // (shown red) leaves its stored value as it was.
  void CommitRanges();

  void ButtonAddProfileClick();
  void ButtonRemoveProfileClick();
  void ButtonRenameProfileClick();

  // One axis group's controls.
  struct AxisControls {
    QComboBox* Data;
    QComboBox* Position;
    QLineEdit* Minimum;
    QLineEdit* Maximum;
    QLabel* UnitsMinimum;
    QLabel* UnitsMaximum;
    QComboBox* Formats;
    QComboBox* Conversions;
    QCheckBox* ScaleLines;
    QList<QLabel*> Labels;
  };

  QTabWidget* PageControl;
  TColorBox* ColorBoxGutter;
  TColorBox* ColorBoxBackground;
  TColorBox* ColorBoxScaleLines;
  TColorBox* ColorBoxCursor;
  QRadioButton* CursorButtons[4];     // by cursor mode 0..3
  QRadioButton* HighlightButtons[4];  // by highlight mode 0..3
  QLabel* LabelSelectedProfileLabel;
  QLabel* LabelSelectedProfile;
  QTreeWidget* ListView;
  QPushButton* ButtonAddProfile;
  QPushButton* ButtonRemoveProfile;
  QPushButton* ButtonRenameProfile;
  QComboBox* ComboBoxCurrentFlightColorName;
  TColorBox* ColorBoxCurrentFlightColor;
  QComboBox* ComboBoxCurrentFlightLineStyleName;
  QComboBox* ComboBoxCurrentFlightLineStyle;
  QComboBox* ComboBoxDefaultColorName;
  TColorBox* ColorBoxDefaultColor;
  QComboBox* ComboBoxDefaultLineStyleName;
  QComboBox* ComboBoxDefaultLineStyle;
  AxisControls Horizontal;
  AxisControls Vertical;
  QCheckBox* CheckBoxDisplay;
  QCheckBox* CheckBoxAutomaticallyScale;
  QCheckBox* CheckBoxDisplayDataPriorLaunch;
  QCheckBox* CheckBoxDisplayDataAfterTermination;

  std::shared_ptr<CProfile> GetCurrentProfile() const { return currentProfile; }

 private:
  QWidget* BuildDisplayOptions();
  QWidget* BuildProfiles();
  QWidget* BuildAxisGroup(const QString& title, AxisControls& axis, QWidget* parent);
  void FillDataList(QComboBox* list);
  void FillProfileList();
  QTreeWidgetItem* AddProfileRow(CProfile& profile);
  void ListViewSelectItem(QTreeWidgetItem* row);
  void LoadProfile(CProfile& profile);
  // One step serves LoadHorizontalAxis and LoadVerticalAxis: the two axis groups hold the same controls.
  void LoadAxis(CProfile& profile, bool vertical);
  void WriteRange(bool vertical);
  // The end's text in base units; false when it is no number or the axis refuses it.
  bool ReadRangeEnd(bool vertical, bool maximum, double& base);
  // White for an end the axis takes, red for one it refuses.
  static void ShowRangeValidity(QLineEdit* edit, bool valid);
  void DataChanged(bool vertical);
  void PositionChanged(bool vertical);
  void FormatChanged(bool vertical);
  void ConversionChanged(bool vertical);
  std::shared_ptr<CProfile> SelectedRowProfile() const;
  CProfileData* CurrentDropEntry(QComboBox* names) const;
  void ShowCurrentDropColor();
  void ShowCurrentDropLineStyle();
  void StoreCurrentDropColor();
  void StoreCurrentDropLineStyle();
  void ShowDefaultColor();
  void ShowDefaultLineStyle();
  void StoreDefaultColor();
  void StoreDefaultLineStyle();
  // One step serves EnableProfileControls and DisableProfileControls: the same controls either way.
  void EnableProfileControls(bool enable);

  bool writingRange[4] = {false, false, false, false};
  bool loading = false;
  CGraphGeneratorDisplay* display;
  std::shared_ptr<CProfile> currentProfile;
};

// Shows the graph's configuration dialog ("Graph Generator Configuration") and returns when it closes.
void ShowGraphConfiguration(CGraphGeneratorDisplay& display);
