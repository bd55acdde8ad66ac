/*
 * Edits a location through a latitude element, a longitude element and an altitude edit.
 * ShowLocation fills the controls from the target, and ApplyToLocation carries them back; typing
 * alone does not change the target. The registration at the end makes the frame available to the
 * screen registry and to the location dialog.
 */
#include "location/ui/location_frame.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>

#include "foundation/invalid_value.h"
#include "foundation/ui/foundation_gui_controls.h"
#include "foundation/ui/foundation_runtime_dialogs.h"
#include "foundation/ui/foundation_ui_text.h"
#include "framework/screen_registry.h"
#include "location/ui/location_element_frame.h"
#include "location/ui/location_input_frames.h"
#include "location/ui/location_manager_screens.h"

TLocationFrame::TLocationFrame(QWidget* parent) : TSystemElementFrame(&privateLocation, parent) {
  target = &privateLocation;
  Build();
}

// Works on the caller's location itself, which must outlive the frame: the destructor still calls
// it.
TLocationFrame::TLocationFrame(CLocation* location, QWidget* parent) : TSystemElementFrame(location, parent) {
  target = location;
  Build();
}

TLocationFrame::~TLocationFrame() {
  if (parentWidget()) parentWidget()->removeEventFilter(this);
  // Deleted with its parent control, the location's own frame must not be deleted a second time.
  target->ForgetFrame(this);
  // Longitude first, then latitude; neither touches the private location.
  delete Longitude;
  // Deleting a child widget also takes it out of this frame's child list, so the QWidget
  // destructor does not delete it again.
  Longitude = nullptr;
  delete Latitude;
  Latitude = nullptr;
}

void TLocationFrame::Build() {
  resize(299, 134);
  QFont bold(QStringLiteral("Tahoma"));
  bold.setPixelSize(11);
  bold.setBold(true);
  QFont regular = bold;
  regular.setBold(false);

  Latitude = new TFrameLocationLatitude(this);
  Latitude->move(0, 2);
  Longitude = new TFrameLocationLongitude(this);
  Longitude->move(0, 55);
  LabelAltitude = new QLabel(QStringLiteral("Altitude"), this);
  LabelAltitude->setFont(bold);
  LabelAltitude->setAlignment(Qt::AlignRight | Qt::AlignTop);
  // Right-aligned to the edit: a wider substitute font grows the caption to the left.
  const int altitudeWidth = std::max(48, LabelAltitude->sizeHint().width());
  // The right edge stays at 66, just short of the edit at 70: a width of 48 starts at 18, a width
  // of 60 at 6.
  LabelAltitude->setGeometry(66 - altitudeWidth, 111, altitudeWidth, std::max(13, LabelAltitude->sizeHint().height()));
  EditAltitude = new QLineEdit(this);
  EditAltitude->setGeometry(70, 108, 115, 21);
  EditAltitude->setFont(regular);
  LabelAltitudeUnits = new QLabel(QStringLiteral("meters"), this);
  LabelAltitudeUnits->setGeometry(190, 111, 40, 13);
  LabelAltitudeUnits->setFont(regular);
  // A key that would take the altitude outside -500 to 8900 m empties the edit.
  new CNumericKeyFilter(EditAltitude, true, true, -500.0, 8900.0);

  setTabOrder(Latitude, Longitude);
  setTabOrder(Longitude, EditAltitude);
  // These match what the elements select for a value of 0: North for latitude, West for longitude.
  Latitude->ComboBox->setCurrentIndex(0);   // "North"
  Longitude->ComboBox->setCurrentIndex(1);  // "West"
}

void TLocationFrame::ShowLocation() {
  // A latitude or longitude outside its element's range is ignored there, leaving the earlier
  // entries on show.
  Latitude->SetValue(target->GetLatitude());
  Longitude->SetValue(target->GetLongitude());
  EditAltitude->setText(ToQString(FormatAltitude(target->GetAltitude())));
}

void TLocationFrame::ApplyToLocation() {
  // An empty entry keeps the stored value: clamping the "no input" value would move it to a pole.
  const double latitude = Latitude->GetValue();
  // The value is already signed by the hemisphere: 45.5 with South selected arrives as -45.5. Each
  // of the three entries is taken separately, so an unreadable one does not hold back the others.
  if (latitude != InvalidNumberInput) target->SetLatitude(latitude);
  const double longitude = Longitude->GetValue();
  if (longitude != InvalidNumberInput) target->SetLongitude(longitude);
  const double altitude = GetDoubleFromControl(EditAltitude);
  if (altitude != InvalidNumberInput) target->SetAltitude(altitude);
}

void TLocationFrame::SetLocation(const CLocation& location) {
  target->Assign(location);
  ShowLocation();
}

// Reading also commits: the entries go into the target first, and the argument then receives a
// copy of the whole target, including stored values kept for empty entries.
CLocation& TLocationFrame::GetLocation(CLocation& location) {
  ApplyToLocation();
  location.Assign(*target);
  return location;
}

void TLocationFrame::SetParentControl(CScreenParent* parent) {
  // The filter has to come off before the base call, after which parentWidget() may name the new
  // host and the old one could no longer be reached.
  if (parentWidget()) parentWidget()->removeEventFilter(this);
  TSystemElementFrame::SetParentControl(parent);
  if (QWidget* host = parentWidget()) {
    setGeometry(host->rect());
    host->installEventFilter(this);
  }
}

bool TLocationFrame::eventFilter(QObject* watched, QEvent* event) {
  // Keeps the frame filling its host; the event still goes on to the base filter.
  if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return TSystemElementFrame::eventFilter(watched, event);
}

void RegisterLocationScreens() {
  RegisterLocationInputScreens();
  RegisterLocationManagerScreens();
  CScreenRegistry::RegisterFrame(kLocationFrameKind, [](CSystemElement* element) -> CElementFrame* {
    // An element of another type, or a null one, fails the cast and gets no frame.
    auto* location = dynamic_cast<CLocation*>(element);
    return location ? new TLocationFrame(location) : nullptr;
  });
  SetLocationDialogEditor([](CLocation& location) {
    auto* frame = new TLocationFrame(&location);
    frame->ShowLocation();
    const bool ok = ShowControlInOkCancelDialog(frame, location.GetWindowTitle());
    // Entries reach the location on OK alone, so a cancelled dialog leaves its values as they
    // were. This must precede the delete, since the controls hold the entries.
    if (ok) frame->ApplyToLocation();
    delete frame;
    return ok;
  });
}
