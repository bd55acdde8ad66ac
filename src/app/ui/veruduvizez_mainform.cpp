#include "app/ui/veruduvizez_mainform.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ui/veruduvizez_about_form.h"
#include "app/ui/veruduvizez_configuration_form.h"
#include "framework/veruduvizez_application.h"
#include "app/veruduvizez_application_impl.h"
#include "framework/veruduvizez_errors.h"
#include "foundation/paths.h"
#include "foundation/program_folders.h"
#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_ui_text.h"
#include "foundation/user_interaction.h"
#include "framework/ui/navigator_tree.h"
#include "framework/ui/system_element_form.h"

TVerudUvizezMainForm::TVerudUvizezMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("TVerudUvizezMainForm");
  resize(1007, 576);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* top = new QWidget(central);
  BuildToolBar(top);
  layout->addWidget(top);

  auto* splitter = Splitter = new QSplitter(Qt::Horizontal, central);
  splitter->setHandleWidth(1);
  splitter->setChildrenCollapsible(false);
  TreeHolder = new QWidget(splitter);
  auto* treeLayout = new QVBoxLayout(TreeHolder);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  MDIClient = new QMdiArea(splitter);
  MDIClient->setBackground(QBrush(QColor(128, 128, 128)));
  // Without scroll bars the workspace would ask for the least size of its largest window, and the splitter
  // would take that room from the navigator: the pane keeps its width whatever a window needs.
  MDIClient->setMinimumWidth(1);
  splitter->addWidget(TreeHolder);
  splitter->addWidget(MDIClient);
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({258, 749});
  layout->addWidget(splitter, 1);
  setCentralWidget(central);

  BuildMenus();
  RegisterFrameworkScreens(MDIClient);
}

TVerudUvizezMainForm::~TVerudUvizezMainForm() = default;

void TVerudUvizezMainForm::BuildToolBar(QWidget* top) {
  auto* row = new QHBoxLayout(top);
  row->setContentsMargins(2, 2, 2, 2);
  PanelToolBar = new QWidget(top);
  PanelToolBar->setObjectName("PanelToolBar");
  PanelToolBar->setMinimumHeight(41);
  // The panel wears the menu bar's colour.
  QPalette panelColours = PanelToolBar->palette();
  panelColours.setColor(QPalette::Window, QApplication::palette(menuBar()).color(QPalette::Window));
  PanelToolBar->setPalette(panelColours);
  PanelToolBar->setAutoFillBackground(true);
  auto* panel = new QHBoxLayout(PanelToolBar);
  panel->setContentsMargins(0, 0, 0, 0);

  GroupBox2 = new QGroupBox(PanelToolBar);
  auto* box2 = new QHBoxLayout(GroupBox2);
  box2->setContentsMargins(4, 2, 4, 2);
  ButtonNewDrop = new QToolButton(GroupBox2);
  ButtonNewDrop->setText("New Drop...");
  ButtonNewDrop->setToolTip("Start a new probe drop");
  ButtonNewDrop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  box2->addWidget(ButtonNewDrop);
  panel->addWidget(GroupBox2);

  GroupBox1 = new QGroupBox(PanelToolBar);
  auto* box1 = new QHBoxLayout(GroupBox1);
  box1->setContentsMargins(4, 2, 4, 2);
  ButtonNewDropWithInfo = new QToolButton(GroupBox1);
  ButtonNewDropWithInfo->setText("New Drop (Express)");
  ButtonNewDropWithInfo->setToolTip(
      "Start a new drop with the probe type and device selected in the drop down boxes");
  ButtonNewDropWithInfo->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  ComboBoxProbeConfigurations = new QComboBox(GroupBox1);
  ComboBoxProbeConfigurations->setToolTip("Probe Configurations");
  ComboBoxProbeConfigurations->setMinimumWidth(160);
  ComboBoxDevices = new QComboBox(GroupBox1);
  ComboBoxDevices->setToolTip("Data Acquisition Devices");
  ComboBoxDevices->setMinimumWidth(160);
  ButtonDeviceProbeCfgRefresh = new QPushButton("Refresh", GroupBox1);
  box1->addWidget(ButtonNewDropWithInfo);
  box1->addWidget(ComboBoxProbeConfigurations);
  box1->addWidget(ComboBoxDevices);
  box1->addWidget(ButtonDeviceProbeCfgRefresh);
  panel->addWidget(GroupBox1);
  row->addWidget(PanelToolBar);

  // Outside the panel: hiding the toolbar leaves it where it is.
  EditDropSite = new QLineEdit(top);
  EditDropSite->setPlaceholderText("Drop Site");
  EditDropSite->setToolTip("Will be appended to the filename");
  EditDropSite->setMinimumWidth(160);
  row->addWidget(EditDropSite);
  row->addStretch(1);

  connect(ButtonNewDrop, &QToolButton::clicked, this, [this] { ButtonNewDropClick(); });
  connect(ButtonNewDropWithInfo, &QToolButton::clicked, this, [this] { ButtonNewDropWithInfoClick(); });
  connect(ButtonDeviceProbeCfgRefresh, &QPushButton::clicked, this, [this] { ButtonDeviceProbeCfgRefreshClick(); });
  // activated: the operator's choice only; filling the lists from code raises nothing.
  connect(ComboBoxProbeConfigurations, &QComboBox::activated, this, [this] { ComboBoxProbeConfigurationsChange(); });
  connect(ComboBoxDevices, &QComboBox::activated, this, [this] { ComboBoxDevicesChange(); });
}

void TVerudUvizezMainForm::BuildMenus() {
  QMenu* file = menuBar()->addMenu("File");
  MenuFileNew = file->addAction("New...", QKeySequence(Qt::CTRL | Qt::Key_N), this, [this] { MenuFileNewClick(); });
  MenuFileOpen = file->addAction("Open...", QKeySequence(Qt::CTRL | Qt::Key_O), this, [this] { MenuFileOpenClick(); });
  file->addSeparator();
  MenuConfiguration =
      file->addAction("Configuration...", QKeySequence(Qt::Key_F12), this, [this] { MenuConfigurationClick(); });
  file->addSeparator();
  menuFileExit = file->addAction("Exit", this, [this] { close(); });
  menuFileExit->setStatusTip("Exit the application");

  QMenu* window = menuBar()->addMenu("Window");
  MenuCloseAll = window->addAction("Close All...", this, [this] { MenuCloseAllClick(); });
  MenuCascade = window->addAction("Cascade", this, [this] { MenuCascadeClick(); });
  window->addSeparator();
  MenuToolBar = window->addAction("Toolbar");
  MenuToolBar->setCheckable(true);
  MenuToolBar->setChecked(true);
  // Qt has already flipped the mark when the action fires; the handler decides it from the toolbar's state, so
  // the flip is undone first.
  connect(MenuToolBar, &QAction::triggered, this, [this] {
    MenuToolBar->setChecked(!MenuToolBar->isChecked());
    MenuToolBarClick();
  });

  QMenu* help = menuBar()->addMenu("Help");
  MenuHelpPelagon =
      help->addAction("Operator's Manual for the Pelagon Software...", this, [this] { MenuHelpPelagonClick(); });
  help->addSeparator();
  menuAbout = help->addAction("About...", this, [this] { menuHelpAboutClick(); });
}

void TVerudUvizezMainForm::AttachApplication(CVerudUvizezApplication* app, CSystemNavigator* nav) {
  navigator = nav;
  application = app;
  setWindowTitle(ToQString(application->GetApplicationName()));
  TreeView = new TSystemNavigatorTree(navigator, TreeHolder);
  TreeView->setObjectName("TreeView");
  TreeView->setFont(FormDesign::Tahoma(13));
  TreeView->setIndentation(20);
  TreeView->setRootIsDecorated(false);
  TreeHolder->layout()->addWidget(TreeView);
  navigator->AddRoot(application);
  application->RefreshNavigator();
  TreeView->expandAll();
  // The toolbar's lists do not follow the navigator: they reload at attach, after the configuration dialog
  // and on "Refresh".
  if (!application->IsDropSiteEnabled()) EditDropSite->hide();
  // Unit names run long ("ZRC60_com7_" and the serial number): each list is as wide as its longest entry,
  // following the entries as units and configurations come and go. Set here, with the first entries: empty,
  // the lists measure the same either way, and the window's first frame is not kept waiting for it.
  for (QComboBox* box : {ComboBoxProbeConfigurations, ComboBoxDevices})
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // The buttons' pictures are read and decoded from the style's image files: here too, after the first frame.
  ButtonNewDrop->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  ButtonNewDropWithInfo->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
  LoadProbeConfigurationList();
  LoadDeviceList();
}

void TVerudUvizezMainForm::LoadProbeConfigurationList() {
  if (!application) return;
  std::list<std::string> names;
  std::string selected;
  application->GetProbeConfigurationNames(names);
  application->GetDefaultProbeConfigurationName(selected);
  FillComboBox(names, selected, ComboBoxProbeConfigurations);
}

void TVerudUvizezMainForm::LoadDeviceList() {
  if (!application) return;
  std::list<std::string> names;
  std::string selected;
  application->GetDataAcquisitionDeviceNames(names);
  application->GetDefaultDataAcquisitionDeviceName(selected);
  FillComboBox(names, selected, ComboBoxDevices);
}

void TVerudUvizezMainForm::FillComboBox(const std::list<std::string>& names, const std::string& selected,
                                        QComboBox* box) {
  QSignalBlocker quiet(box);
  box->clear();
  int match = -1;
  for (const std::string& name : names) {
    box->addItem(ToQString(name));
    if (name == selected) match = box->count() - 1;
  }
  if (match >= 0)
    box->setCurrentIndex(match);
  else
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
  // The box is at least as wide as its longest entry, whatever the toolbar's layout had worked out before.
  box->setMinimumWidth(std::max(160, box->sizeHint().width()));
}

void TVerudUvizezMainForm::ComboBoxProbeConfigurationsChange() {
  if (!application || ComboBoxProbeConfigurations->currentIndex() < 0) return;
  application->SetDefaultProbeConfigurationName(ToAnsiString(ComboBoxProbeConfigurations->currentText()));
}

void TVerudUvizezMainForm::ComboBoxDevicesChange() {
  if (!application || ComboBoxDevices->currentIndex() < 0) return;
  application->SetDefaultDataAcquisitionDeviceName(ToAnsiString(ComboBoxDevices->currentText()));
}

void TVerudUvizezMainForm::ButtonDeviceProbeCfgRefreshClick() {
  LoadProbeConfigurationList();
  LoadDeviceList();
}

template <class Start>
void TVerudUvizezMainForm::RunDropStart(Start start) {
  try {
    start();
  } catch (const VerudUvizez::CProbeDropCancelled&) {
    // The operator cancelled: nothing to say.
  } catch (const std::shared_ptr<CError>& error) {
    ::ShowMessage(GetErrorText(*error));
  }
}

void TVerudUvizezMainForm::ButtonNewDropClick() {
  if (application) application->SetDropSiteText(ToAnsiString(EditDropSite->text()));
  StartNewDrop();
}

void TVerudUvizezMainForm::MenuFileNewClick() { StartNewDrop(); }

void TVerudUvizezMainForm::StartNewDrop() {
  if (!application) return;
  RunDropStart([this] { application->NewProbeDrop(true); });
}

void TVerudUvizezMainForm::ButtonNewDropWithInfoClick() {
  if (!application) return;
  RunDropStart([this] {
    if (ComboBoxDevices->currentIndex() < 0) ThrowError<VerudUvizez::CNoDataAcquisitionDevicesError>();
    if (ComboBoxProbeConfigurations->currentIndex() < 0) ThrowError<VerudUvizez::CProbeCfgNotFoundError>();
    const std::string probe = ToAnsiString(ComboBoxProbeConfigurations->currentText());
    const std::string device = ToAnsiString(ComboBoxDevices->currentText());
    application->SetDropSiteText(ToAnsiString(EditDropSite->text()));
    application->StartProbeDrop(probe, device, false);
  });
}

void TVerudUvizezMainForm::MenuFileOpenClick() {
  if (application) application->OpenProbeDropFiles();
}

void TVerudUvizezMainForm::MenuConfigurationClick() {
  if (!application) return;
  TVerudUvizezConfigurationForm form(application, this);
  form.Execute();
  EditDropSite->setVisible(application->IsDropSiteEnabled());
  LoadProbeConfigurationList();
  LoadDeviceList();
}

void TVerudUvizezMainForm::menuHelpAboutClick() {
  if (!application) return;
  TVerudUvizezAboutForm form(application, this);
  form.exec();
}

void TVerudUvizezMainForm::MenuHelpPelagonClick() {
  if (!application) return;
  const std::string folder = GetHelpFolder();
  const std::string path = folder + application->GetManualFile();
  OpenWithShell(path.c_str(), folder.c_str());
}

void TVerudUvizezMainForm::MenuCloseAllClick() {
  // Over a copy: a child that closes leaves the list at once, so indexing the live list would skip every
  // second window and leave it open.
  const QList<QMdiSubWindow*> children = MDIClient->subWindowList();
  for (QMdiSubWindow* child : children) child->close();
}

// The workspace's own cascade shrinks every window to what its widest title needs, which leaves a drop's graph
// unreadable: the windows keep a size they can be read at.
void TVerudUvizezMainForm::MenuCascadeClick() { CascadeWindows(*MDIClient); }

void TVerudUvizezMainForm::MenuToolBarClick() {
  if (MenuToolBar->isChecked()) {
    PanelToolBar->hide();
    MenuToolBar->setChecked(false);
  } else {
    PanelToolBar->show();
    MenuToolBar->setChecked(true);
  }
}

void TVerudUvizezMainForm::closeEvent(QCloseEvent* event) {
  if (application && application->IsProbeDropInProgress()) {
    QMessageBox box(QMessageBox::NoIcon, ToQString(GetProgramTitle()), ToQString(kDropsInProgressText),
                    QMessageBox::Ok, this);
    box.exec();
    event->ignore();
    return;
  }
  // Ending at once would throw away a profile message still queued for its transmitter, unknown to the operator.
  if (auto* impl = dynamic_cast<CVerudUvizezApplicationImpl*>(application)) WaitForUnsentTransmissions(*impl);
  event->accept();
}

void TVerudUvizezMainForm::WaitForUnsentTransmissions(CVerudUvizezApplicationImpl& impl) {
  std::string summary;
  const std::uint32_t unsent = impl.LogUnsentTransmissions(summary);
  if (unsent == 0) return;
  const std::string question = std::to_string(unsent) + " bytes have not been sent yet:\n" + summary +
                               "\nWait up to " + std::to_string(kExitTransmissionWaitMs / 1000) +
                               " seconds for them before the program ends?";
  if (!::AskYesNo(question)) return;
  // The ports' workers report through the GUI queue, so events keep flowing while the program waits.
  QElapsedTimer waited;
  waited.start();
  while (impl.GetUnsentTransmissionBytes() > 0 && waited.elapsed() < kExitTransmissionWaitMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
  if (impl.GetUnsentTransmissionBytes() > 0) impl.LogUnsentTransmissions(summary);
}
