#pragma once
#include <functional>

#include <QObject>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

// One signed angle, entered either as decimal degrees or as degrees, minutes and seconds, with a hemisphere
// choice. Both forms always describe the same magnitude: an edit in one recomputes the other once the change
// event has returned (a message the frame posts to itself), so that the frame's own writes never re-trigger.
// The creator gives the frame its parent and deletes it.
class TFrameLocationElement : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDecimalEdited = 2024;
  static constexpr int kDMSEdited = 2025;

  explicit TFrameLocationElement(QWidget* parent = nullptr);
  ~TFrameLocationElement() override;

  // Shows |value| in both forms and its sign as the hemisphere; a magnitude out of range changes nothing.
  void SetValue(double value);
  // The decimal entry signed by the hemisphere, not compared with the range; InvalidNumberInput when the
  // decimal edit is empty or unreadable.
  double GetValue() const;
  void Reset();
  // Empty entries: no value is known (GetValue answers InvalidNumberInput until one is typed). The magnetic
  // field form asks it for a drop without a position: zeros would be taken back on OK as a place at 0 N 0 E.
  void ShowNoValue();
  void Disable() { SetControlsEnabled(false); }
  void Enable() { SetControlsEnabled(true); }

  virtual double GetMaximum() const = 0;
  virtual double GetMinimum() const = 0;
  virtual double ApplyHemisphere(double magnitude) const = 0;
  virtual void ShowHemisphere(double value) = 0;
  virtual bool IsValidMagnitude(double magnitude) const = 0;
  // 2024 recomputes the degrees, minutes and seconds, 2025 the decimal degrees; true always.
  virtual bool HandleMessage(int message, long long parameter);

  QLabel* LabelLocation;
  QLineEdit* EditLocation;
  QComboBox* ComboBox;
  QLineEdit* EditLocationDegrees;
  QLabel* LabelDegrees;
  QLineEdit* EditLocationMinutes;
  QLabel* LabelMinutes;
  QLineEdit* EditLocationSeconds;
  QLabel* Label1;

 protected:
  void ShowDecimal(double magnitude);
  void ShowDMS(double magnitude);
  // The range check both subclasses share: minimum <= x <= maximum, which a NaN fails.
  bool IsWithinRange(double magnitude) const { return magnitude >= GetMinimum() && magnitude <= GetMaximum(); }
  // Sets the caption and the two hemisphere items, and selects the first.
  void SetUpHemispheres(const char* caption, const char* first, const char* second);

 private:
  void PostToSelf(int message, long long parameter);
  void OnDecimalEdited();
  void OnDMSEdited();
  void SetControlsEnabled(bool on);

  bool updating = false;
};

class TFrameLocationLatitude : public TFrameLocationElement {
  Q_OBJECT
 public:
  explicit TFrameLocationLatitude(QWidget* parent = nullptr);
  double GetMaximum() const override { return 90.0; }
  double GetMinimum() const override { return 0.0; }
  double ApplyHemisphere(double magnitude) const override;
  // "South" unless the value is at least 0.
  void ShowHemisphere(double value) override;
  bool IsValidMagnitude(double magnitude) const override { return IsWithinRange(magnitude); }
};

class TFrameLocationLongitude : public TFrameLocationElement {
  Q_OBJECT
 public:
  explicit TFrameLocationLongitude(QWidget* parent = nullptr);
  double GetMaximum() const override { return 180.0; }
  double GetMinimum() const override { return 0.0; }
  double ApplyHemisphere(double magnitude) const override;
  // "West" unless the value is above 0.
  void ShowHemisphere(double value) override;
  bool IsValidMagnitude(double magnitude) const override { return IsWithinRange(magnitude); }
};

// Swallows the typed characters that its filter maps to 0; shortcuts and navigation keys pass untouched.
class CCharacterKeyFilter : public QObject {
  Q_OBJECT
 public:
  CCharacterKeyFilter(QLineEdit* edit, std::function<int(int key)> filter);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* edit_;
  std::function<int(int)> filter_;
};

// An ocean depth in metres.
class TFrameLocationOceanDepth : public QWidget {
  Q_OBJECT
 public:
  explicit TFrameLocationOceanDepth(QWidget* parent = nullptr);

  // General notation with at most 6 significant digits; 0 leaves the edit as it is.
  void SetDepth(double metres);
  // The longest leading part of the text that reads as a number, 0 when there is none.
  double GetDepth() const;
  void Disable() { SetControlsEnabled(false); }
  void Enable() { SetControlsEnabled(true); }

  QLabel* LabelOceanDepth;
  QLineEdit* EditOceanDepth;
  QLabel* LabelDepthMeters;

 private:
  void SetControlsEnabled(bool on);
};
