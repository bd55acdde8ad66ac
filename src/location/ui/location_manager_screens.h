#pragma once
#include <QDialog>

#include "framework/ui/system_component_list.h"
#include "location/location_manager.h"

class QPushButton;
class QString;
class QTreeWidgetItem;

// The list frame of the stored locations: the generic rows and buttons, with each location's latitude,
// longitude and altitude beside its name. Its base is the framework's one generic frame of a component kind;
// the second argument names the manager's own type, whose operations the commands call.
class CLocationManagerFrame : public CSystemComponentListFrame<CLocation, CLocationManager> {
 public:
  explicit CLocationManagerFrame(CLocationManager* manager);

  // The generic row, then the position columns.
  void ShowElement(CLocation& location, QTreeWidgetItem* item) override;
};

// Appends a column with the caption, as wide as its contents, to the frame's list.
void AddListColumn(CLocationManagerFrame& frame, const QString& caption);

// The "Locations" dialog around a manager's list frame; OK picks the selected row.
class TLocationManagerForm : public QDialog {
  Q_OBJECT
 public:
  explicit TLocationManagerForm(TSystemComponentFrame* frame);
  ~TLocationManagerForm() override;

  // Modal; true when closed with OK.
  bool Execute();
  // The run-time id of the location picked with OK; -1 when none.
  int GetSelectedId() const { return selectedId; }

  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 private:
  void ButtonOKClick();

  TSystemComponentFrame* frame;
  int selectedId = -1;
};

// The "Locations" dialog over the manager: true on OK (chosenId the picked location's id, -1 with no row
// selected); false on Cancel, chosenId untouched.
bool ShowLocationsDialog(CLocationManager& manager, int& chosenId);

void RegisterLocationManagerScreens();
