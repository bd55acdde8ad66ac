/*
 * Two small entry widgets that turn numbers into text and back: a signed angle, split into
 * magnitude and hemisphere, and a depth in metres. The setters write the text through NumberText,
 * and the getters parse whatever the controls hold at that moment, so no separate value has to be
 * kept in step. Enable and Disable switch the caption, the edit and the remaining control of a
 * field together.
 */
#include "probes/ui/probe_drop_configuration_location_fields.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "foundation/invalid_value.h"
#include "foundation/ui/foundation_gui_controls.h"

namespace {

// Gives the shortest text that reads back as the same double, with a point as decimal sign
// whatever the locale: 45.5 becomes "45.5". The buffer of 64 characters is more than such a text
// needs.
QString NumberText(double value) {
  std::array<char, 64> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return ec == std::errc() ? QString::fromLatin1(buffer.data(), static_cast<int>(end - buffer.data())) : QString();
}

QFont Plain(QFont font) {
  font.setBold(false);
  return font;
}

}  // namespace

CProbeDropAngleField::CProbeDropAngleField(Axis axis, QWidget* parent) : QWidget(parent) {
  const bool latitude = axis == Axis::Latitude;
  resize(260, 24);
  LabelLocation = new QLabel(latitude ? QStringLiteral("Latitude") : QStringLiteral("Longitude"), this);
  LabelLocation->setFont(Plain(LabelLocation->font()));
  LabelLocation->setGeometry(0, 4, 70, 17);
  EditDegrees = new QLineEdit(this);
  EditDegrees->setGeometry(75, 0, 100, 22);
  new CNumericKeyFilter(EditDegrees, true, false);
  ComboBoxHemisphere = new QComboBox(this);
  ComboBoxHemisphere->setGeometry(180, 0, 75, 22);
  // SetValue and GetValue go by the index, so the positive side has to stay at 0 and the negative
  // side at 1.
  ComboBoxHemisphere->addItem(latitude ? QStringLiteral("North") : QStringLiteral("East"), 1);
  ComboBoxHemisphere->addItem(latitude ? QStringLiteral("South") : QStringLiteral("West"), -1);
}

void CProbeDropAngleField::SetValue(double degrees) {
  EditDegrees->setText(NumberText(std::fabs(degrees)));
  // -33.25 shows as 33.25 with index 1, South or West; zero goes to index 0.
  ComboBoxHemisphere->setCurrentIndex(degrees < 0.0 ? 1 : 0);
}

double CProbeDropAngleField::GetValue() const {
  const double magnitude = GetDoubleFromControl(EditDegrees);
  if (magnitude == InvalidDoubleInput || std::isnan(magnitude)) return InvalidDoubleInput;
  // The hemisphere alone decides the sign: a magnitude read as -12.5 with index 0 yields 12.5.
  return ComboBoxHemisphere->currentIndex() == 1 ? -std::fabs(magnitude) : std::fabs(magnitude);
}

void CProbeDropAngleField::SetFieldsEnabled(bool enabled) {
  for (QWidget* control : {static_cast<QWidget*>(LabelLocation), static_cast<QWidget*>(EditDegrees),
                           static_cast<QWidget*>(ComboBoxHemisphere)})
    control->setEnabled(enabled);
}

CProbeDropDepthField::CProbeDropDepthField(QWidget* parent) : QWidget(parent) {
  resize(260, 24);
  LabelOceanDepth = new QLabel(QStringLiteral("Ocean Depth"), this);
  LabelOceanDepth->setFont(Plain(LabelOceanDepth->font()));
  LabelOceanDepth->setGeometry(0, 4, 76, 17);
  EditOceanDepth = new QLineEdit(this);
  EditOceanDepth->setGeometry(81, 0, 100, 22);
  new CNumericKeyFilter(EditOceanDepth, true, false);
  LabelUnits = new QLabel(QStringLiteral("meters"), this);
  LabelUnits->setGeometry(186, 4, 60, 17);
}

void CProbeDropDepthField::SetDepth(double metres) { EditOceanDepth->setText(NumberText(metres)); }

double CProbeDropDepthField::GetDepth() const {
  const std::string text = EditOceanDepth->text().trimmed().toStdString();
  const char* begin = text.data();
  // std::from_chars accepts no leading plus sign, so it is stepped over first.
  if (!text.empty() && *begin == '+') ++begin;
  double value = 0.0;
  const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
  // "12.5 m" gives 12.5, as text after the number is ignored; "abc", "inf" and the overflowing
  // "1e999" give 0.
  if (ec != std::errc() || std::isnan(value) || std::isinf(value)) return 0.0;
  return value;
}

void CProbeDropDepthField::SetFieldsEnabled(bool enabled) {
  for (QWidget* control : {static_cast<QWidget*>(LabelOceanDepth), static_cast<QWidget*>(EditOceanDepth),
                           static_cast<QWidget*>(LabelUnits)})
    control->setEnabled(enabled);
}
