#pragma once
#include "framework/ui/system_element_form.h"
#include "location/location.h"

class QLabel;
class QLineEdit;
class TFrameLocationLatitude;
class TFrameLocationLongitude;

// Edits a whole location: latitude, longitude and altitude. Built over a location it shows and writes that
// one (which must outlive the frame); built without one it works on a private location of its own.
class TLocationFrame : public TSystemElementFrame {
  Q_OBJECT
 public:
  explicit TLocationFrame(QWidget* parent = nullptr);
  explicit TLocationFrame(CLocation* location, QWidget* parent = nullptr);
  ~TLocationFrame() override;

  void ShowLocation();
  // Writes the entries into the target. An empty or unreadable entry leaves that value as it was.
  void ApplyToLocation();
  // Copies the location into the target, then shows it.
  void SetLocation(const CLocation& location);
  // Applies the entries, then copies the target into the given location and returns it.
  CLocation& GetLocation(CLocation& location);
  CLocation* GetTarget() const { return target; }

  void Refresh() override { ShowLocation(); }
  // Also fills the parent's whole client area.
  void SetParentControl(CScreenParent* parent) override;

  TFrameLocationLatitude* Latitude;
  TFrameLocationLongitude* Longitude;
  QLabel* LabelAltitude;
  QLineEdit* EditAltitude;
  QLabel* LabelAltitudeUnits;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();

  CLocation privateLocation;
  CLocation* target;
};

// Registers the location's frame and its OK/Cancel edit dialog, and the screens of the location input.
void RegisterLocationScreens();
