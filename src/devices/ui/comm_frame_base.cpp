#include "devices/ui/comm_frame_base.h"

#include <QComboBox>

#include "foundation/ui/foundation_gui_controls.h"
#include "foundation/user_interaction.h"

void SelectOrAddObject(QComboBox* combo, int object, const QString& text) {
  if (combo->findData(object) < 0) combo->addItem(text, object);
  SelectItemByObject(object, combo);
}

void ShowCommMessage(const char* text) { ShowMessage(text); }
