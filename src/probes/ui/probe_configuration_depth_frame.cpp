#include "probes/ui/probe_configuration_depth_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "dataset/artifacts_interface.h"
#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_gui_controls.h"
#include "probes/probe_configuration.h"

namespace {

// The list's object of the "No termination" item: the no-termination depth read as a signed 32-bit number.
constexpr int kNoTerminationObject = -1;
// The object of the item that shows a loaded custom depth no other item carries. Leaving the previous
// selection instead would make an OK without a change replace the stored depth with another one (1234.5,
// set by a host or read from a file, with 1500).
constexpr int kKeptDepthObject = -2;

QFont TahomaPixels(int pixels, bool bold) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

}  // namespace

TProbeDepthConfigurationFrame::TProbeDepthConfigurationFrame(CProbeConfiguration& configuration, QWidget* parent)
    : QWidget(parent), configuration(configuration) {
  FormDesign::ApplyFormDesign(this, {FormDesign::Tahoma(), FormDesign::Border::None, FormDesign::NoButtons,
                                     QSize(316, 94)});
  LabelDefaultTerminalDepthLabel = new QLabel(QStringLiteral("Default Terminal Depth"), this);
  LabelDefaultTerminalDepthLabel->setGeometry(13, 5, 131, 13);
  LabelDefaultTerminalDepthLabel->setFont(TahomaPixels(11, true));
  LabelDefaultTerminalDepth = new QLabel(this);
  LabelDefaultTerminalDepth->setFont(TahomaPixels(11, false));
  CheckBoxCustomDepth = new QCheckBox(QStringLiteral("Use custom terminal depth"), this);
  CheckBoxCustomDepth->setGeometry(13, 32, 278, 17);
  LabelCustomTerminalDepthLabel = new QLabel(QStringLiteral("Custom Terminal Depth"), this);
  LabelCustomTerminalDepthLabel->setGeometry(13, 64, 133, 13);
  LabelCustomTerminalDepthLabel->setFont(TahomaPixels(11, true));
  LabelCustomTerminalDepthLabel->setEnabled(false);
  // A substitute for the designed font may be wider: the captions keep their whole text and the depth
  // moves right as far as needed.
  for (QLabel* caption : {LabelDefaultTerminalDepthLabel, LabelCustomTerminalDepthLabel})
    caption->resize(std::max(caption->width(), caption->sizeHint().width()), caption->height());
  LabelDefaultTerminalDepth->move(std::max(158, LabelDefaultTerminalDepthLabel->geometry().right() + 8), 5);
  ComboBoxCustomDepth = new QComboBox(this);
  ComboBoxCustomDepth->setGeometry(184, 57, 107, 24);
  ComboBoxCustomDepth->setFont(TahomaPixels(13, false));
  ComboBoxCustomDepth->setEditable(false);
  ComboBoxCustomDepth->setEnabled(false);
  for (int depth = 100; depth <= 2500; depth += 10) AddComboItemNumber(ComboBoxCustomDepth, depth);
  AddListItem(ComboBoxCustomDepth, QStringLiteral("No termination"), kNoTerminationObject);
  SelectItemByObject(1500, ComboBoxCustomDepth);
  ComboBoxCustomDepth->resize(std::max(107, ComboBoxCustomDepth->sizeHint().width()), 24);
  // Every change of the box, by the user or by a load, keeps the custom controls in step.
  connect(CheckBoxCustomDepth, &QCheckBox::toggled, this, [this] { CheckBoxCustomDepthClick(); });
}

void TProbeDepthConfigurationFrame::LoadFromConfiguration() {
  LabelDefaultTerminalDepth->setText(QString::fromStdString(GeneralValueText(configuration.GetStandardTerminalDepth())) +
                                     QStringLiteral(" meters"));
  LabelDefaultTerminalDepth->adjustSize();
  CheckBoxCustomDepth->setChecked(!configuration.UsesStandardTerminalDepth());
  CheckBoxCustomDepthClick();
  const double depth = configuration.GetTerminalDepth();
  if (const int kept = ComboBoxCustomDepth->findData(kKeptDepthObject); kept >= 0) ComboBoxCustomDepth->removeItem(kept);
  int object = 0;
  if (depth == kNoTerminationDepth) {
    object = kNoTerminationObject;
  } else if (depth == std::trunc(depth) && depth >= 100 && depth <= 2500 && std::fmod(depth, 10) == 0) {
    object = static_cast<int>(depth);
  } else if (configuration.UsesStandardTerminalDepth()) {
    // Truncated to its low 32 bits; no match leaves the previous selection.
    object = static_cast<int>(static_cast<std::uint32_t>(static_cast<std::int64_t>(std::trunc(depth))));
  } else {
    keptDepth = depth;
    object = kKeptDepthObject;
    AddListItem(ComboBoxCustomDepth, QString::fromStdString(GeneralValueText(depth)), kKeptDepthObject);
  }
  SelectItemByObject(object, ComboBoxCustomDepth);
  updateGeometry();  // the depth's text may have grown
}

QSize TProbeDepthConfigurationFrame::sizeHint() const {
  const QRect used = childrenRect();
  return QSize(std::max(316, used.right() + 1 + 13), std::max(94, used.bottom() + 1 + 5));
}

bool TProbeDepthConfigurationFrame::StoreToConfiguration() {
  if (!CheckBoxCustomDepth->isChecked()) {
    configuration.UseStandardTerminalDepth();
    return true;
  }
  const int object = GetSelectedComboBoxObject(ComboBoxCustomDepth);
  if (object == kKeptDepthObject) return configuration.SetCustomTerminalDepth(keptDepth);
  return configuration.SetCustomTerminalDepth(static_cast<double>(static_cast<std::uint32_t>(object)));
}

void TProbeDepthConfigurationFrame::DisableCustomDepth() { CheckBoxCustomDepth->setEnabled(false); }

void TProbeDepthConfigurationFrame::EnableCustomDepth() { CheckBoxCustomDepth->setEnabled(true); }

void TProbeDepthConfigurationFrame::CheckBoxCustomDepthClick() {
  const bool custom = CheckBoxCustomDepth->isChecked();
  LabelCustomTerminalDepthLabel->setEnabled(custom);
  ComboBoxCustomDepth->setEnabled(custom);
}
