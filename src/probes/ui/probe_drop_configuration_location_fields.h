#pragma once
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

// The entry fields of the stored drop position on the manager frame's "Location Entry" tab: a signed angle
// (latitude or longitude) and an ocean depth. They stand in for the location input's own entry frames until
// that area lands, with the same operations.

// One signed angle: its magnitude in decimal degrees and its hemisphere.
class CProbeDropAngleField : public QWidget {
  Q_OBJECT

 public:
  enum class Axis { Latitude, Longitude };
  explicit CProbeDropAngleField(Axis axis, QWidget* parent = nullptr);

  // Shows the magnitude in the edit and the sign as the hemisphere.
  void SetValue(double degrees);
  // The signed angle entered; InvalidDoubleInput when the entry is empty or unreadable.
  double GetValue() const;
  void Enable() { SetFieldsEnabled(true); }
  void Disable() { SetFieldsEnabled(false); }

  QLabel* LabelLocation;
  QLineEdit* EditDegrees;
  QComboBox* ComboBoxHemisphere;

 private:
  void SetFieldsEnabled(bool enabled);
};

// The ocean depth in metres.
class CProbeDropDepthField : public QWidget {
  Q_OBJECT

 public:
  explicit CProbeDropDepthField(QWidget* parent = nullptr);

  void SetDepth(double metres);
  // The text read as a number as far as it goes; 0 when it does not start with one.
  double GetDepth() const;
  void Enable() { SetFieldsEnabled(true); }
  void Disable() { SetFieldsEnabled(false); }

  QLabel* LabelOceanDepth;
  QLineEdit* EditOceanDepth;
  QLabel* LabelUnits;

 private:
  void SetFieldsEnabled(bool enabled);
};
