#pragma once
#include <list>
#include <string>

#include <QMainWindow>

class QAction;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QSplitter;
class QToolButton;
class QWidget;
class CSystemNavigator;
class CVerudUvizezApplication;
class CVerudUvizezApplicationImpl;
class TSystemNavigatorTree;

// The program's main window: the navigator tree on the left, the MDI workspace of the element windows,
// the drop-start toolbar and the menus. Every command goes to the application; the window only gathers
// what the operator typed or picked. Until an application is attached every command does nothing.
class TVerudUvizezMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TVerudUvizezMainForm(QWidget* parent = nullptr);
  ~TVerudUvizezMainForm() override;

  void AttachApplication(CVerudUvizezApplication* application, CSystemNavigator* navigator);
  QMdiArea* Workspace() const { return MDIClient; }

  // The controls, by the names the tests and the navigator use.
  TSystemNavigatorTree* TreeView = nullptr;
  QWidget* PanelToolBar = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QToolButton* ButtonNewDrop = nullptr;
  QToolButton* ButtonNewDropWithInfo = nullptr;
  QComboBox* ComboBoxProbeConfigurations = nullptr;
  QComboBox* ComboBoxDevices = nullptr;
  QPushButton* ButtonDeviceProbeCfgRefresh = nullptr;
  QLineEdit* EditDropSite = nullptr;
  QAction* MenuFileNew = nullptr;
  QAction* MenuFileOpen = nullptr;
  QAction* MenuConfiguration = nullptr;
  QAction* menuFileExit = nullptr;
  QAction* MenuCloseAll = nullptr;
  QAction* MenuCascade = nullptr;
  QAction* MenuToolBar = nullptr;
  QAction* MenuHelpPelagon = nullptr;
  QAction* menuAbout = nullptr;

  void ButtonNewDropClick();
  void ButtonNewDropWithInfoClick();
  void ButtonDeviceProbeCfgRefreshClick();
  void ComboBoxProbeConfigurationsChange();
  void ComboBoxDevicesChange();
  void MenuFileNewClick();
  void MenuFileOpenClick();
  void MenuConfigurationClick();
  void MenuCloseAllClick();
  void MenuCascadeClick();
  void MenuToolBarClick();
  void MenuHelpPelagonClick();
  void menuHelpAboutClick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // At exit: logs what the transmission ports still hold and lets the operator wait for it (bounded).
  void WaitForUnsentTransmissions(CVerudUvizezApplicationImpl& impl);
  void BuildToolBar(QWidget* top);
  void BuildMenus();
  void LoadProbeConfigurationList();
  void LoadDeviceList();
  static void FillComboBox(const std::list<std::string>& names, const std::string& selected, QComboBox* box);
  void StartNewDrop();
  template <class Start>
  void RunDropStart(Start start);

  CSystemNavigator* navigator = nullptr;
  CVerudUvizezApplication* application = nullptr;
  QWidget* TreeHolder = nullptr;
  QSplitter* Splitter = nullptr;
  QMdiArea* MDIClient = nullptr;
};

// The longest the program waits at exit, when the operator asks it to, for the ports' unsent bytes.
inline constexpr int kExitTransmissionWaitMs = 30000;
// The text shown when the window refuses to close.
inline constexpr const char* kDropsInProgressText =
    "There are probe drops in progress.\n\nThese probe drops must be ended before Pelagon can exit.";
