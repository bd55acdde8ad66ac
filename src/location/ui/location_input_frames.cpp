/*
 * Builds two Qt views over one CLocationInput and registers them with the program. In the settings
 * view a click calls the input directly, after which the labels and buttons are filled from what
 * the input reports; LoadSettings goes the other way, with a flag that keeps the click handlers
 * quiet meanwhile. The live view pulls counters, texts and the latest record out of the input at
 * each notification and tells its list model to repaint. Both views hold plain pointers to the
 * input, which must therefore outlive them.
 */
#include "location/ui/location_input_frames.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/ui/foundation_file_dialogs.h"
#include "foundation/ui/foundation_runtime_dialogs.h"
#include "foundation/ui/foundation_ui_text.h"
#include "location/location_input.h"
#include "location/location_input_navigator.h"
#include "location/location_input_texts.h"

// ---- Settings frame

namespace {

// Ties a caption to the three member functions of the input behind one check box, so that a single
// handler and a single loop serve all the sentence kinds. A new row also needs an entry at the
// same place in the box arrays of the constructor and of LoadSettings, since their loops run to
// the size of this table.
struct SentenceBox {
  const char* caption;
  bool (CLocationInput::*query)();
  void (CLocationInput::*enable)();
  void (CLocationInput::*disable)();
};

// In the order of the frame's check boxes.
constexpr SentenceBox kSentenceBoxes[] = {
    {"GGA ($GPGGA)", &CLocationInput::IsGGAEnabled, &CLocationInput::EnableGGA, &CLocationInput::DisableGGA},
    {"GLL ($GPGLL)", &CLocationInput::IsGLLEnabled, &CLocationInput::EnableGLL, &CLocationInput::DisableGLL},
    {"RMC ($GPRMC)", &CLocationInput::IsRMCEnabled, &CLocationInput::EnableRMC, &CLocationInput::DisableRMC},
    {"RMA ($GPRMA)", &CLocationInput::IsRMAEnabled, &CLocationInput::EnableRMA, &CLocationInput::DisableRMA},
    {"ZDA ($GPZDA)", &CLocationInput::IsZDAEnabled, &CLocationInput::EnableZDA, &CLocationInput::DisableZDA},
    {"DBT ($SDDBT)", &CLocationInput::IsDBTEnabled, &CLocationInput::EnableDBT, &CLocationInput::DisableDBT},
    {"DPT ($SDDPT)", &CLocationInput::IsDPTEnabled, &CLocationInput::EnableDPT, &CLocationInput::DisableDPT},
};

}  // namespace

// The widgets start in the "Off" state without asking the input anything, so a caller has to run
// LoadSettings before the frame tells the truth about a configured input.
TLocationInputConfigurationFrame::TLocationInputConfigurationFrame(CLocationInput* input, QWidget* parent)
    : QWidget(parent), input(input) {
  QFont tahoma("Tahoma");
  tahoma.setPixelSize(11);
  setFont(tahoma);
  auto* layout = new QVBoxLayout(this);
  RadioButtonOff = new QRadioButton("Off", this);
  RadioButtonUDP = new QRadioButton("NMEA 0183 - UDP", this);
  RadioButtonSerial = new QRadioButton("NMEA 0183 - Serial", this);
  // Radio buttons under one parent exclude each other, so checking one here or in LoadSettings
  // clears the other two.
  RadioButtonOff->setChecked(true);
  for (QRadioButton* button : {RadioButtonOff, RadioButtonUDP, RadioButtonSerial}) layout->addWidget(button);

  GroupBoxCommunicationSettings = new QGroupBox("Communication Settings", this);
  auto* communication = new QGridLayout(GroupBoxCommunicationSettings);
  LabelCommunicationSettings = new QLabel(GroupBoxCommunicationSettings);
  LabelCommunicationStatus = new QLabel(GroupBoxCommunicationSettings);
  ButtonEnableDisable = new QPushButton("Enable", GroupBoxCommunicationSettings);
  ButtonConfigureCommunication = new QPushButton("Configure...", GroupBoxCommunicationSettings);
  // The last two arguments are the row and column span: each label stretches over both columns,
  // above the two buttons.
  communication->addWidget(LabelCommunicationSettings, 0, 0, 1, 2);
  communication->addWidget(LabelCommunicationStatus, 1, 0, 1, 2);
  communication->addWidget(ButtonEnableDisable, 2, 0);
  communication->addWidget(ButtonConfigureCommunication, 2, 1);
  layout->addWidget(GroupBoxCommunicationSettings);

  GroupBoxMessageFilter = new QGroupBox("NMEA Messages", this);
  auto* filter = new QVBoxLayout(GroupBoxMessageFilter);
  // Addresses of the member pointers, so that the loop can store each new box in its own field.
  // The order has to be that of kSentenceBoxes: index 2 is RMC in both.
  QCheckBox** boxes[] = {&CheckBoxGGA, &CheckBoxGLL, &CheckBoxRMC, &CheckBoxRMA, &CheckBoxZDA, &CheckBoxDBT, &CheckBoxDPT};
  for (std::size_t i = 0; i < std::size(kSentenceBoxes); ++i) {
    QCheckBox* box = new QCheckBox(kSentenceBoxes[i].caption, GroupBoxMessageFilter);
    *boxes[i] = box;
    filter->addWidget(box);
    // The index is captured by value because the loop variable is gone by the time of a click. The
    // clicked signal follows the user's action and not setChecked, so filling the boxes does not
    // call back into the input.
    connect(box, &QCheckBox::clicked, this, [this, i](bool checked) { SentenceBoxClicked(i, checked); });
  }
  layout->addWidget(GroupBoxMessageFilter);
  layout->addStretch(1);

  connect(RadioButtonOff, &QRadioButton::clicked, this, &TLocationInputConfigurationFrame::RadioButtonOffClick);
  connect(RadioButtonUDP, &QRadioButton::clicked, this, &TLocationInputConfigurationFrame::RadioButtonUDPClick);
  connect(RadioButtonSerial, &QRadioButton::clicked, this, &TLocationInputConfigurationFrame::RadioButtonSerialClick);
  connect(ButtonEnableDisable, &QPushButton::clicked, this, &TLocationInputConfigurationFrame::ButtonEnableDisableClick);
  connect(ButtonConfigureCommunication, &QPushButton::clicked, this,
          &TLocationInputConfigurationFrame::ButtonConfigureCommunicationClick);
  // Matches the "Off" button checked above, so that the buttons and labels agree with it until
  // LoadSettings runs.
  ShowInputOff();
}

void TLocationInputConfigurationFrame::SentenceBoxClicked(std::size_t index, bool checked) {
  if (loading) return;
  // Index 1 is the GLL row: checking its box calls EnableGLL on the input, clearing it calls
  // DisableGLL.
  const SentenceBox& kind = kSentenceBoxes[index];
  (input->*(checked ? kind.enable : kind.disable))();
}

// Asks the input for its kind, "Off" first, and shows the first that answers true. If none does,
// the radio buttons and communication labels stay as they were; the sentence boxes are loaded in
// either case.
void TLocationInputConfigurationFrame::LoadSettings() {
  loading = true;
  if (input->IsInputOff()) {
    RadioButtonOff->setChecked(true);
    ShowInputOff();
  } else if (input->IsSerialInput()) {
    RadioButtonSerial->setChecked(true);
    ShowDeviceInput();
  } else if (input->IsUDPInput()) {
    RadioButtonUDP->setChecked(true);
    ShowDeviceInput();
  }
  QCheckBox* boxes[] = {CheckBoxGGA, CheckBoxGLL, CheckBoxRMC, CheckBoxRMA, CheckBoxZDA, CheckBoxDBT, CheckBoxDPT};
  for (std::size_t i = 0; i < std::size(kSentenceBoxes); ++i) boxes[i]->setChecked((input->*kSentenceBoxes[i].query)());
  // Has to be reached on every path: with the flag left set, the radio and sentence handlers would
  // return without doing anything.
  loading = false;
}

// Leaves the radio buttons alone: a user who just clicked "Off" could do so only because they were
// enabled.
void TLocationInputConfigurationFrame::ShowInputOff() {
  ButtonConfigureCommunication->setEnabled(false);
  ButtonEnableDisable->setEnabled(false);
  LabelCommunicationSettings->clear();
  LabelCommunicationStatus->clear();
}

// The order matters. UpdateCommunication disables "Configure..." again for an input that is
// already enabled; run first, its decision would be overwritten here.
void TLocationInputConfigurationFrame::ShowDeviceInput() {
  ButtonConfigureCommunication->setEnabled(true);
  ButtonEnableDisable->setEnabled(true);
  UpdateCommunication();
}

// Keeps the rule that the kind of input and its device settings can be changed only while the
// input is disabled: an enabled one locks the three radio buttons and "Configure...", leaving
// "Disable" as the way out.
void TLocationInputConfigurationFrame::UpdateCommunication() {
  std::string text;
  input->GetDescription(text);
  LabelCommunicationSettings->setText(ToQString(text));
  // One call gives both the text and the on/off state, and it reuses the string, so the
  // description must be in its label before this.
  const bool enabled = input->GetStateText(text);
  LabelCommunicationStatus->setText(ToQString(text));
  ButtonConfigureCommunication->setEnabled(!enabled);
  for (QRadioButton* button : {RadioButtonOff, RadioButtonUDP, RadioButtonSerial}) button->setEnabled(!enabled);
  ButtonEnableDisable->setText(enabled ? "Disable" : "Enable");
}

void TLocationInputConfigurationFrame::RadioButtonOffClick() {
  if (loading) return;
  input->SetInputOff();
  ShowInputOff();
}

void TLocationInputConfigurationFrame::RadioButtonSerialClick() {
  if (loading) return;
  input->SetSerialInput();
  ShowDeviceInput();
}

void TLocationInputConfigurationFrame::RadioButtonUDPClick() {
  if (loading) return;
  input->SetUDPInput();
  ShowDeviceInput();
}

void TLocationInputConfigurationFrame::ButtonEnableDisableClick() {
  if (input->IsEnabled())
    input->Disable();
  else
    input->Enable();
  // The state is asked of the input again rather than assumed from the click, so the caption and
  // the locks follow what the input reports even if it did not switch.
  UpdateCommunication();
}

void TLocationInputConfigurationFrame::ButtonConfigureCommunicationClick() {
  std::string text;
  // Only a true result changes the label, so otherwise the previous description stays. The status
  // needs no update, because this button is disabled while the input is enabled.
  if (input->ConfigureDevice(text)) LabelCommunicationSettings->setText(ToQString(text));
}

// ---- Live view

QVariant CLocationInputMessagesModel::data(const QModelIndex& index, int role) const {
  // Rows 0 to 24 must agree with the 25 of rowCount. Other roles get an invalid QVariant, which
  // leaves font, colour and alignment to the view's defaults.
  if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0 || index.row() > 24) return {};
  std::string text;
  // A row without a record is an empty string, so the list keeps its fixed 25 rows and shows
  // blanks until enough sentences have come.
  if (!input->GetRecordText(static_cast<std::uint32_t>(index.row()), text)) return QString();
  return ToQString(text);
}

// The number of rows stays the same, so no rows are inserted or removed: the view is told that all
// 25 changed and asks data() again for those it paints. The last index, 24, has to follow any
// change to rowCount.
void CLocationInputMessagesModel::Repaint() { emit dataChanged(index(0), index(24)); }

// The navigator must not be null, as its input is fetched in the initializer list. The value
// labels stay blank until Refresh or OnNewData is called.
TLocationInputFrame::TLocationInputFrame(CLocationInputNavigator* navigator, QWidget* parent)
    : TSystemElementFrame(navigator, parent), input(navigator->GetLocationInput()) {
  QFont tahoma("Tahoma");
  tahoma.setPixelSize(11);
  setFont(tahoma);
  resize(620, 560);
  auto* layout = new QVBoxLayout(this);

  auto* location = new QGroupBox("Current Location", this);
  auto* grid = new QGridLayout(location);
  QFont bold = tahoma;
  bold.setBold(true);
  // Adds one caption and value pair to the grid. The value is a reference to a member pointer, so
  // the label created here is stored in the frame's own field for the update methods.
  auto row = [&](int at, const char* caption, QLabel*& value) {
    auto* label = new QLabel(caption, location);
    label->setFont(bold);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value = new QLabel(location);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(label, at, 0);
    grid->addWidget(value, at, 1);
  };
  row(0, "Latitude", LabelLatitude);
  row(1, "Longitude", LabelLongitude);
  row(2, "Ocean Depth", LabelDepth);
  row(3, "Altitude", LabelAltitude);
  row(4, "Date", LabelDate);
  row(5, "Time", LabelTime);
  row(6, "Last Message", LabelMessage);
  row(7, "Message Count", LabelRecordCount);
  row(8, "Bytes Received", LabelBytesReceived);
  grid->setColumnStretch(1, 1);
  layout->addWidget(location);

  auto* status = new QGroupBox("Communication Status", this);
  auto* statusGrid = new QGridLayout(status);
  // Each tuple carries the address of a label member. The structured binding copies the tuple, but
  // the copied address still leads to the member, so the assignment through it fills the frame's
  // field.
  for (auto [at, caption, value] : {std::tuple{0, "Configuration", &LabelConfiguration}, std::tuple{1, "Status", &LabelStatus}}) {
    auto* label = new QLabel(caption, status);
    label->setFont(bold);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    *value = new QLabel(status);
    statusGrid->addWidget(label, at, 0);
    statusGrid->addWidget(*value, at, 1);
  }
  statusGrid->setColumnStretch(1, 1);
  layout->addWidget(status);

  auto* list = new QGroupBox("GPS Receiver Messages", this);
  auto* listLayout = new QVBoxLayout(list);
  ListBoxGPSMessages = new QListView(list);
  // A view does not take ownership of its model, so the frame is made the parent and deletes it.
  messages = new CLocationInputMessagesModel(input, this);
  ListBoxGPSMessages->setModel(messages);
  ListBoxGPSMessages->setUniformItemSizes(true);
  listLayout->addWidget(ListBoxGPSMessages);
  // The stretch factor gives spare height to the message list, while the two groups above keep the
  // height they need.
  layout->addWidget(list, 1);

}

// Takes the part of Refresh that moves with incoming data; the configuration and status texts are
// left to Refresh.
void TLocationInputFrame::OnNewData() {
  UpdateBytesReceived();
  UpdateLocation();
}

void TLocationInputFrame::Refresh() {
  UpdateBytesReceived();
  UpdateLocation();
  UpdateConfiguration();
  UpdateStatus();
}

void TLocationInputFrame::UpdateBytesReceived() {
  LabelBytesReceived->setText(QString::number(input->GetBytesReceived()));
}

void TLocationInputFrame::UpdateConfiguration() {
  std::string text;
  input->GetDescription(text);
  LabelConfiguration->setText(ToQString(text));
}

void TLocationInputFrame::UpdateStatus() {
  std::string text;
  input->GetStateText(text);
  LabelStatus->setText(ToQString(text));
}

// Two ages are tested. With a fix 75 seconds old and a void sentence received 5 seconds ago, the
// record is still accepted, so time and message are shown, while latitude, longitude and altitude
// read "no fix".
void TLocationInputFrame::UpdateLocation() {
  // Void sentences keep the record young, not its position: shown by the record's age alone, a position
  // long lost would read as the current one. The position's own age is held to the record's 60 seconds.
  constexpr std::int32_t kShownMaxAgeSeconds = 60;
  const bool current = IsLocationInputFixCurrent(input->GetFixAgeSeconds(), kShownMaxAgeSeconds);
  // Fills the member that the update methods below read, so they may run only after this call has
  // returned true.
  if (input->GetLatestRecord(record, kShownMaxAgeSeconds)) {
    const bool gga = input->IsGGAEnabled(), gll = input->IsGLLEnabled(), rma = input->IsRMAEnabled(),
               rmc = input->IsRMCEnabled(), zda = input->IsZDAEnabled(), dbt = input->IsDBTEnabled(),
               dpt = input->IsDPTEnabled();
    // A label is written only if an enabled sentence kind carries its value: altitude needs GGA,
    // the date ZDA or RMC. With only DBT enabled, depth and last message are written and the other
    // record labels keep their text.
    if (gga || gll || rma || rmc) {
      UpdateLatitude(current);
      UpdateLongitude(current);
    }
    if (gga) UpdateAltitude(current);
    if (zda || rmc) UpdateDate();
    if (gga || gll || zda || rmc) UpdateTime();
    if (dbt || dpt) UpdateDepth();
    LabelMessage->setText(ToQString(record.GetText()));
  } else {
    for (QLabel* label : {LabelLatitude, LabelLongitude, LabelDepth, LabelAltitude, LabelDate, LabelTime, LabelMessage})
      label->setText("N/A");
  }
  // Outside the branch, so the count and the list stay up to date even when no record is recent
  // enough for the labels above.
  LabelRecordCount->setText(QString::number(input->GetRecordCount()));
  messages->Repaint();
}

// The flag is passed in, so that latitude, longitude and altitude are judged by one reading of the
// fix age and cannot disagree within an update.
void TLocationInputFrame::UpdateLatitude(bool current) {
  LabelLatitude->setText(current ? ToQString(LocationInputAngleText(record.GetLatitude())) : QString("no fix"));
}

void TLocationInputFrame::UpdateLongitude(bool current) {
  LabelLongitude->setText(current ? ToQString(LocationInputAngleText(record.GetLongitude())) : QString("no fix"));
}

// Beside a position that reads "no fix", the altitude of that lost fix would read as the present one.
void TLocationInputFrame::UpdateAltitude(bool current) {
  LabelAltitude->setText(current ? ToQString(LocationInputAltitudeText(record.GetAltitude())) : QString("no fix"));
}

// The label is written only when a depth text could be made from the record and the enabled kinds;
// otherwise the previous depth stays.
void TLocationInputFrame::UpdateDepth() {
  std::string depth;
  if (LocationInputDepthText(record, input->IsDBTEnabled(), input->IsDPTEnabled(), depth))
    LabelDepth->setText(ToQString(depth));
}

// Takes no freshness flag, and neither does the time: both belong to the record, whose age
// UpdateLocation has already tested, and not to the fix.
void TLocationInputFrame::UpdateDate() { LabelDate->setText(ToQString(LocationInputDateText(record))); }

void TLocationInputFrame::UpdateTime() { LabelTime->setText(ToQString(LocationInputTimeText(record))); }

// ---- Registration

namespace {

// Lets the location input open a file choice and its settings dialog through an abstract
// interface, without depending on Qt widgets itself. It holds no state, so one instance serves
// every input.
class CQtLocationInputScreens : public CLocationInputScreens {
 public:
  std::string SelectSentenceFile(const std::string& title, const std::string& filter) override {
    return SelectFileToOpen(title, filter, "");
  }
  void ShowSettings(CLocationInput& input, const std::string& title) override {
    auto* frame = new TLocationInputConfigurationFrame(&input);
    // Must come before the dialog opens, because a new frame shows "Off" whatever the input is set
    // to.
    frame->LoadSettings();
    ShowControlInCloseDialog(frame, title);
    // The frame is owned here, so the dialog function has to return with it still alive; it is not
    // needed afterwards, as every change has already reached the input.
    delete frame;
  }
};

}  // namespace

void RegisterLocationInputScreens() {
  // Static because only its address is handed over, and that must stay valid after this function
  // returns.
  static CQtLocationInputScreens screens;
  SetLocationInputScreens(&screens);
  CScreenRegistry::RegisterFrame(kLocationInputFrameKind, [](CSystemElement* element) -> CElementFrame* {
    // An element of another type, or a null one, fails the cast and yields no frame instead of a
    // frame over the wrong object.
    auto* navigator = dynamic_cast<CLocationInputNavigator*>(element);
    return navigator ? new TLocationInputFrame(navigator) : nullptr;
  });
}
