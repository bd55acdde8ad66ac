#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QWidget>

class CProbeConfiguration;

// Shows and edits the terminal depth of one probe configuration: the probe type's standard depth, a check box
// for a custom depth and the list of custom depths (100 to 2500 m in steps of 10, then "No termination").
// Probe families' configuration dialogs embed it; it keeps no copy of the settings.
class TProbeDepthConfigurationFrame : public QWidget {
  Q_OBJECT

 public:
  // The configuration is not owned and must outlive the frame.
  explicit TProbeDepthConfigurationFrame(CProbeConfiguration& configuration, QWidget* parent = nullptr);

  void LoadFromConfiguration();
  // The configuration's answer to the custom depth (true when the standard depth is chosen).
  bool StoreToConfiguration();
  // Only the check box: a read-only display wraps itself in these two.
  void DisableCustomDepth();
  void EnableCustomDepth();
  void CheckBoxCustomDepthClick();

  // The controls are placed by hand: in a dialog's layout the frame asks for the room they take.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  QLabel* LabelDefaultTerminalDepthLabel;
  QLabel* LabelDefaultTerminalDepth;
  QCheckBox* CheckBoxCustomDepth;
  QLabel* LabelCustomTerminalDepthLabel;
  QComboBox* ComboBoxCustomDepth;

 private:
  CProbeConfiguration& configuration;
  // A loaded depth that no list item carries (one from a stored drop, or a standard depth such as 457.2 m)
  // gets an item of its own, so that OK keeps it instead of storing a depth nobody chose.
  double keptDepth = 0.0;
};
