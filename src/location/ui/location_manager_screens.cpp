/*
 * Shows the stored locations in a list with position columns and lets the user pick one in a modal
 * dialog. ShowLocationsDialog ties it together: it creates the list frame, puts it into the form,
 * adds the columns, fills the rows and returns the picked id. The form only borrows the frame's
 * widget and must be destroyed before the frame object. Registration hands the dialog and a frame
 * factory to the location manager as callbacks.
 */
#include "location/ui/location_manager_screens.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_ui_text.h"

CLocationManagerFrame::CLocationManagerFrame(CLocationManager* manager)
    : CSystemComponentListFrame<CLocation, CLocationManager>(manager) {
  QTreeWidget* list = GetFrame()->ListView;
  list->setColumnCount(1);
  list->setHeaderLabels({"Name"});
  list->setColumnWidth(0, 150);
}

void AddListColumn(CLocationManagerFrame& frame, const QString& caption) {
  QTreeWidget* list = frame.GetFrame()->ListView;
  // The old count is the index of the new column: with only "Name" present it is 1, the count
  // becomes 2 and the caption goes to column 1.
  const int column = list->columnCount();
  list->setColumnCount(column + 1);
  list->headerItem()->setText(column, caption);
  list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

void CLocationManagerFrame::ShowElement(CLocation& location, QTreeWidgetItem* item) {
  if (!item) return;
  CSystemComponentListFrame::ShowElement(location, item);
  // Columns 1 to 3 rely on the order in which ShowLocationsDialog adds its captions; column 0
  // belongs to the generic row.
  item->setText(1, ToQString(FormatLatLonDMS(location.GetLatitude())));
  item->setText(2, ToQString(FormatLatLonDMS(location.GetLongitude())));
  item->setText(3, ToQString(FormatAltitude(location.GetAltitude())));
}

TLocationManagerForm::TLocationManagerForm(TSystemComponentFrame* frame) : frame(frame) {
  setObjectName("LocationManagerForm");
  setWindowTitle("Locations");
  // Built around the frame: 10 wider and 100 higher, the frame at 5,0, the buttons by the bottom right corner.
  FormDesign::ApplyFormDesign(
      this, {FormDesign::PointFont(QStringLiteral("MS Sans Serif"), 8), FormDesign::Border::Dialog,
             FormDesign::CloseButton,
             QSize(frame->width() + 10, frame->height() + 100), FormDesign::Position::ScreenCentre});
  frame->setParent(this);
  frame->move(5, 0);
  SetHostedFrameColour(frame);
  // Giving a widget a new parent hides it, so it has to be shown again.
  frame->show();
  ButtonOK = new QPushButton("OK", this);
  ButtonCancel = new QPushButton("Cancel", this);
  for (QPushButton* button : {ButtonOK, ButtonCancel}) button->setFont(FormDesign::PointFont(QStringLiteral("Tahoma"), 8));
  // In a form 400 wide, OK spans 208 to 297 and Cancel 303 to 392, which leaves 6 between them and
  // 8 at the right and bottom edges.
  FormDesign::Place(ButtonOK, width() - 192, height() - 33, 89, 25);
  FormDesign::Place(ButtonCancel, width() - 97, height() - 33, 89, 25);
  connect(ButtonOK, &QPushButton::clicked, this, &TLocationManagerForm::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TLocationManagerForm::~TLocationManagerForm() {
  // The frame belongs to its frame object and outlives the form.
  frame->setParent(nullptr);
}

bool TLocationManagerForm::Execute() {
  // Cleared for each run, so that a cancelled dialog does not report an earlier pick.
  selectedId = -1;
  return exec() == QDialog::Accepted;
}

void TLocationManagerForm::ButtonOKClick() {
  const int id = frame->SelectedId();
  // The list answers 0 when no row is selected, while callers of the form expect -1.
  selectedId = id != 0 ? id : -1;
  accept();
}

bool ShowLocationsDialog(CLocationManager& manager, int& chosenId) {
  CLocationManagerFrame frame(&manager);
  bool ok = false;
  {
    // The inner block ends the form first. Its destructor releases the frame's widget, which Qt
    // would otherwise delete as a child of the form.
    TLocationManagerForm form(frame.GetFrame());
    for (const char* caption : {"Latitude", "Longitude", "Altitude"}) AddListColumn(frame, caption);
    frame.FillList();
    ok = form.Execute();
    if (ok) chosenId = form.GetSelectedId();
  }
  return ok;
}

void RegisterLocationManagerScreens() {
  SetLocationsDialog([](CLocationManager& manager, int& chosenId) { return ShowLocationsDialog(manager, chosenId); });
  SetLocationManagerFrameFactory(
      [](CLocationManager& manager) -> CSystemComponentFrame* { return new CLocationManagerFrame(&manager); });
}
