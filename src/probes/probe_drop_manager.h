#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "dataset/data_set_manager.h"

class CDataSet;
class CProbeDrop;
class CProbeDropAcquisition;
class CProbeDropConfiguration;
class CVerudUvizezApplication;

// Where drops come into being and leave: the starts of new drops, the end of a live one on request, stored
// drops opened from files, closing on request and look-ups by run-time id (0 names no drop).
class CProbeDropManager {
 public:
  virtual ~CProbeDropManager() = default;
  // From the main window's new-drop commands: the drop configuration by the startup mode.
  virtual void StartProbeDrop(bool editInformation) = 0;
  // From the host remote: the named drop configuration on its unit, without questions.
  virtual void StartConfiguredProbeDrop(const std::string& dropConfigurationName, std::int32_t& id) = 0;
  // The express start: a copy of the default drop configuration with these two names.
  virtual void StartProbeDropOnDevice(const std::string& probeConfigurationName, const std::string& deviceName,
                                      std::int32_t& id, bool editInformation) = 0;
  virtual void StartConfiguredProbeDropOnDevice(const std::string& probeConfigurationName,
                                                const std::string& dropConfigurationName,
                                                const std::string& deviceName, std::int32_t& id) = 0;
  virtual void StopProbeDrop(std::int32_t id) = 0;
  virtual void OpenProbeDropFiles() = 0;
  virtual void OpenProbeDropFile(const std::string& path) = 0;
  virtual void PostCloseProbeDrop(std::int32_t id) = 0;
  virtual void PostCloseProbeDropByName(const std::string& name) = 0;
  virtual void PostConfirmCloseProbeDrop(std::int32_t id) = 0;
  virtual void PostConfirmCloseProbeDropByName(const std::string& name) = 0;
  // Termination index minus launch index; false without both or when the launch lies after the end.
  virtual bool GetProbeDropRecordSpan(std::int32_t id, std::uint32_t& count) = 0;
  virtual bool GetProbeDropDate(std::int32_t id, std::int32_t& year, std::int32_t& month, std::int32_t& day) = 0;
  virtual bool GetProbeDropTime(std::int32_t id, std::int32_t& hour, std::int32_t& minute, std::int32_t& second) = 0;
  virtual CDataSet* FindProbeDrop(std::int32_t id) = 0;
};

// Messages of the manager's own window; wParam is the drop's run-time id.
inline constexpr std::uint32_t kCloseProbeDropMessage = WM_USER + 1;         // 1025
inline constexpr std::uint32_t kConfirmCloseProbeDropMessage = WM_USER + 2;  // 1026

// The probe drop manager of the application, which is also its data-set manager: every drop, live or read
// from a file, is one of its data sets, and displays and messaging services hear of each from it.
class CProbeDropManagerImpl : public CProbeDropManager, public CNavigableDataSetManager {
 public:
  CProbeDropManagerImpl(CSystemNavigator* navigator, CVerudUvizezApplication* application);
  ~CProbeDropManagerImpl() override;

  void StartProbeDrop(bool editInformation) override;
  void StartConfiguredProbeDrop(const std::string& dropConfigurationName, std::int32_t& id) override;
  void StartProbeDropOnDevice(const std::string& probeConfigurationName, const std::string& deviceName,
                              std::int32_t& id, bool editInformation) override;
  void StartConfiguredProbeDropOnDevice(const std::string& probeConfigurationName,
                                        const std::string& dropConfigurationName, const std::string& deviceName,
                                        std::int32_t& id) override;
  void StopProbeDrop(std::int32_t id) override;
  // Opens each chosen stored drop in turn; a file that cannot be opened is named by its path and the others
  // still open.
  void OpenProbeDropFiles() override;
  void OpenProbeDropFile(const std::string& path) override;
  void PostCloseProbeDrop(std::int32_t id) override;
  void PostCloseProbeDropByName(const std::string& name) override;
  void PostConfirmCloseProbeDrop(std::int32_t id) override;
  void PostConfirmCloseProbeDropByName(const std::string& name) override;
  bool GetProbeDropRecordSpan(std::int32_t id, std::uint32_t& count) override;
  bool GetProbeDropDate(std::int32_t id, std::int32_t& year, std::int32_t& month, std::int32_t& day) override;
  bool GetProbeDropTime(std::int32_t id, std::int32_t& hour, std::int32_t& minute, std::int32_t& second) override;
  CDataSet* FindProbeDrop(std::int32_t id) override;

  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;
  void ShowChildPopupMenu(CSystemNavigatorElement*) override {}
  CElementFrame* CreateFrame() override { return nullptr; }
  CSystemComponentFrame* CreateManagerFrame() override { return nullptr; }
  std::string GetCaption() override { return "Probe Drops"; }
  std::string GetIconName() override { return "PROBEDROPMANAGERICON"; }
  // Drops are never made from the new-element dialog nor loaded from a configuration folder.
  std::shared_ptr<CDataSet> NewElement(int) override { return nullptr; }
  std::shared_ptr<CDataSet> NewElementFromFile(std::string) override { return nullptr; }

  // The live part of the drop with the id; null for none or a stored drop.
  CProbeDropAcquisition* FindProbeDropAcquisition(std::int32_t id);
  void CloseProbeDrop(std::int32_t id);
  void ConfirmCloseProbeDrop(std::int32_t id);

 private:
  std::shared_ptr<CProbeDropAcquisition> CreateAcquisition(CProbeDropConfiguration& configuration, bool named);
  void GuardedStart(const std::shared_ptr<CProbeDropAcquisition>& drop, std::int32_t& id);
  void OpenAndRegister(const std::shared_ptr<CProbeDrop>& drop);
  bool ReadThree(std::int32_t id, int firstAttribute, std::int32_t& a, std::int32_t& b, std::int32_t& c);
  // Opens the stored drop; false when the file is refused, true when it was opened, no reader takes the file,
  // its probe configuration makes no drop or its read was cancelled. warning: what the reader found amiss in a
  // file that opened.
  bool TryOpenProbeDropFile(const std::string& path, std::string& warning);

  CVerudUvizezApplication* application;  // not owned
};
