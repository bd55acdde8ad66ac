#include "location/ui/location_element_frame.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <string>

#include <QComboBox>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>

#include "foundation/user_interaction.h"
#include "foundation/invalid_value.h"
#include "foundation/ui/foundation_gui_controls.h"
#include "foundation/ui/foundation_ui_text.h"
#include "location/location.h"

namespace {

constexpr int kBackspaceKey = 8;

QFont FrameFont(bool bold) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  font.setBold(bold);
  return font;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, QRect place, bool rightAligned, bool bold = true) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(place);
  label->setFont(FrameFont(bold));
  if (rightAligned) label->setAlignment(Qt::AlignRight | Qt::AlignTop);
  return label;
}

QLineEdit* MakeLocationEdit(QWidget* parent, QRect place, int maxLength = 0) {
  auto* edit = new QLineEdit(parent);
  edit->setGeometry(place);
  edit->setFont(FrameFont(false));
  if (maxLength > 0) edit->setMaxLength(maxLength);
  return edit;
}

// The frames are laid out for an 11-pixel Tahoma; a wider substitute font would cut the captions and the
// hemisphere names (the rule every form keeps, foundation/ui/foundation_form_design.h). Each label and list
// grows to its text (a right-aligned label to the left), and when that crosses the frame's edge every control
// moves over and the frame grows, so nothing is cut and nothing overlaps.
void FitControlsToText(QWidget* frame) {
  int shift = 0;
  int right = frame->width();
  for (QWidget* control : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    auto* label = qobject_cast<QLabel*>(control);
    if (!label && !qobject_cast<QComboBox*>(control)) continue;
    const int needed = control->sizeHint().width();
    if (needed <= control->width()) continue;
    QRect place = control->geometry();
    if (label && (label->alignment() & Qt::AlignRight)) place.setLeft(place.right() + 1 - needed);
    else place.setWidth(needed);
    control->setGeometry(place);
    shift = std::max(shift, -place.left());
    right = std::max(right, place.right() + 1);
  }
  if (shift > 0)
    for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->move(child->pos() + QPoint(shift, 0));
  frame->resize(right + shift, frame->height());
}

// Seconds take any number of points; everything else is a digit or a backspace.
int FilterSecondsKey(int key) { return key == '.' ? key : FilterDigitKey(key); }

}  // namespace

// ---- key filter

CCharacterKeyFilter::CCharacterKeyFilter(QLineEdit* edit, std::function<int(int)> filter)
    : QObject(edit), edit_(edit), filter_(std::move(filter)) {
  edit->installEventFilter(this);
}

bool CCharacterKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_ || event->type() != QEvent::KeyPress) return false;
  const auto* keyEvent = static_cast<QKeyEvent*>(event);
  // Shortcuts, navigation and the dialog keys (Enter, Escape, Tab) are not typed characters.
  if (keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  int key = 0;
  if (keyEvent->key() == Qt::Key_Backspace) {
    key = kBackspaceKey;
  } else {
    const QString text = keyEvent->text();
    if (text.size() != 1 || text[0].unicode() < 0x20 || text[0].unicode() == 0x7F) return false;
    key = text[0].unicode();
  }
  return filter_(key) == 0;
}

// ---- TFrameLocationElement

TFrameLocationElement::TFrameLocationElement(QWidget* parent) : QWidget(parent) {
  resize(252, 50);
  setFont(FrameFont(true));
  LabelLocation = MakeLabel(this, QStringLiteral("Location"), QRect(18, 5, 48, 13), true);
  EditLocation = MakeLocationEdit(this, QRect(70, 1, 115, 21));
  ComboBox = new QComboBox(this);
  ComboBox->setGeometry(187, 1, 53, 21);
  ComboBox->setFont(FrameFont(false));
  EditLocationDegrees = MakeLocationEdit(this, QRect(70, 27, 27, 21), 3);
  LabelDegrees = MakeLabel(this, ToQString("\xB0"), QRect(98, 27, 7, 20), false);
  EditLocationMinutes = MakeLocationEdit(this, QRect(106, 27, 25, 21), 2);
  LabelMinutes = MakeLabel(this, QStringLiteral("'"), QRect(132, 29, 5, 18), false);
  EditLocationSeconds = MakeLocationEdit(this, QRect(138, 27, 47, 21), 6);
  Label1 = MakeLabel(this, QStringLiteral("\""), QRect(187, 29, 7, 18), false);

  new CNumericKeyFilter(EditLocation, true, false);
  new CCharacterKeyFilter(EditLocationDegrees, FilterDigitKey);
  new CCharacterKeyFilter(EditLocationMinutes, FilterDigitKey);
  new CCharacterKeyFilter(EditLocationSeconds, FilterSecondsKey);

  // Programmatic writes raise these too; the updating flag keeps the frame's own writes from posting.
  connect(EditLocation, &QLineEdit::textChanged, this, [this] {
    if (!updating) PostToSelf(kDecimalEdited, 0);
  });
  for (QLineEdit* edit : {EditLocationDegrees, EditLocationMinutes, EditLocationSeconds})
    connect(edit, &QLineEdit::textChanged, this, [this] {
      if (!updating) PostToSelf(kDMSEdited, 0);
    });
  Reset();
}

TFrameLocationElement::~TFrameLocationElement() = default;

void TFrameLocationElement::SetUpHemispheres(const char* caption, const char* first, const char* second) {
  LabelLocation->setText(ToQString(caption));
  AddListItem(ComboBox, std::string(first), 0);
  AddListItem(ComboBox, std::string(second), 1);
  ComboBox->setCurrentIndex(0);
  FitControlsToText(this);
}

void TFrameLocationElement::SetValue(double value) {
  const double magnitude = std::fabs(value);
  if (!IsValidMagnitude(magnitude)) return;
  ShowDecimal(magnitude);
  ShowDMS(magnitude);
  ShowHemisphere(value);
}

double TFrameLocationElement::GetValue() const {
  const double value = GetDoubleFromControl(EditLocation);
  if (value == InvalidNumberInput) return InvalidNumberInput;
  return ApplyHemisphere(value);
}

void TFrameLocationElement::Reset() {
  ShowDecimal(0);
  ShowDMS(0);
}

void TFrameLocationElement::ShowNoValue() {
  updating = true;
  for (QLineEdit* edit : {EditLocation, EditLocationDegrees, EditLocationMinutes, EditLocationSeconds}) edit->clear();
  updating = false;
}

void TFrameLocationElement::ShowDecimal(double magnitude) {
  updating = true;
  EditLocation->setText(ToQString(FormatDecimalDegrees(magnitude)));
  updating = false;
}

void TFrameLocationElement::ShowDMS(double magnitude) {
  std::string degrees, minutes, seconds;
  SplitDegreesMinutesSeconds(magnitude, degrees, minutes, seconds);
  updating = true;
  EditLocationDegrees->setText(ToQString(degrees));
  EditLocationMinutes->setText(ToQString(minutes));
  EditLocationSeconds->setText(ToQString(seconds));
  updating = false;
}

void TFrameLocationElement::SetControlsEnabled(bool on) {
  for (QWidget* control : std::initializer_list<QWidget*>{ComboBox, LabelLocation, EditLocationDegrees,
                                                          EditLocationMinutes, EditLocationSeconds, EditLocation,
                                                          LabelDegrees, LabelMinutes, Label1})
    control->setEnabled(on);
}

bool TFrameLocationElement::HandleMessage(int message, long long parameter) {
  if (message == kDecimalEdited)
    OnDecimalEdited();
  else if (message == kDMSEdited)
    OnDMSEdited();
  return true;
}

void TFrameLocationElement::PostToSelf(int message, long long parameter) {
  // Queued on the frame itself: it runs after the change event returned, and not at all once the frame is gone.
  QMetaObject::invokeMethod(
      this, [this, message, parameter] { HandleMessage(message, parameter); }, Qt::QueuedConnection);
}

// An entry out of range is emptied as it is typed, and the other form shows what is left. The emptying is an
// edit like any other and posts one more pass, which finds the edit empty and ends.
void TFrameLocationElement::OnDecimalEdited() {
  double x = GetDoubleFromControl(EditLocation);
  if (!IsValidMagnitude(x)) {
    EditLocation->clear();
    x = 0;
  }
  ShowDMS(x);
}

void TFrameLocationElement::OnDMSEdited() {
  double d = GetDoubleFromControl(EditLocationDegrees);
  double m = GetDoubleFromControl(EditLocationMinutes);
  double s = GetDoubleFromControl(EditLocationSeconds);
  // Written as negated comparisons so that an unreadable (NaN) part counts as out of range too; an empty or
  // unreadable part reads as the invalid input, below 0, and so counts as 0.
  if (!(m >= 0 && m < 60)) {
    EditLocationMinutes->clear();
    m = 0;
  }
  if (!(s >= 0 && s < 60)) {
    EditLocationSeconds->clear();
    s = 0;
  }
  // The full maximum only with zero minutes and seconds.
  const double limit = (m == 0 && s == 0) ? GetMaximum() : GetMaximum() - 1;
  if (!(d >= 0 && d <= limit)) {
    EditLocationDegrees->clear();
    d = 0;
  }
  ShowDecimal(d + m / 60 + s / 3600);
}

// ---- latitude and longitude

TFrameLocationLatitude::TFrameLocationLatitude(QWidget* parent) : TFrameLocationElement(parent) {
  SetUpHemispheres("Latitude", "North", "South");
}

double TFrameLocationLatitude::ApplyHemisphere(double magnitude) const {
  return ComboBox->currentIndex() == 1 ? -magnitude : magnitude;
}

void TFrameLocationLatitude::ShowHemisphere(double value) { ComboBox->setCurrentIndex(value >= 0 ? 0 : 1); }

TFrameLocationLongitude::TFrameLocationLongitude(QWidget* parent) : TFrameLocationElement(parent) {
  SetUpHemispheres("Longitude", "East", "West");
}

double TFrameLocationLongitude::ApplyHemisphere(double magnitude) const {
  return ComboBox->currentIndex() == 1 ? -magnitude : magnitude;
}

void TFrameLocationLongitude::ShowHemisphere(double value) { ComboBox->setCurrentIndex(value > 0 ? 0 : 1); }

// ---- ocean depth

TFrameLocationOceanDepth::TFrameLocationOceanDepth(QWidget* parent) : QWidget(parent) {
  resize(252, 33);
  setFont(FrameFont(true));
  LabelOceanDepth = MakeLabel(this, QStringLiteral("Ocean Depth"), QRect(0, 8, 66, 13), true);
  EditOceanDepth = MakeLocationEdit(this, QRect(70, 4, 115, 21));
  LabelDepthMeters = MakeLabel(this, QStringLiteral("meters"), QRect(190, 8, 40, 13), false);
  FitControlsToText(this);
}

void TFrameLocationOceanDepth::SetDepth(double metres) {
  if (metres == 0) return;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, metres, std::chars_format::general, 6);
  EditOceanDepth->setText(QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer)));
}

double TFrameLocationOceanDepth::GetDepth() const {
  const std::string text = ToAnsiString(EditOceanDepth->text());
  std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
  if (i == std::string::npos) return 0;
  if (text[i] == '+') {
    ++i;
    if (i < text.size() && text[i] == '-') return 0;
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  if (ec != std::errc()) return 0;
  return value;
}

void TFrameLocationOceanDepth::SetControlsEnabled(bool on) {
  EditOceanDepth->setEnabled(on);
  LabelOceanDepth->setEnabled(on);
  LabelDepthMeters->setEnabled(on);
}
