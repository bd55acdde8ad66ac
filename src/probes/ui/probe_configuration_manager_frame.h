#pragma once
#include <string>

#include "framework/ui/system_component_frame.h"
#include "framework/ui/system_component_list.h"
#include "probes/probe_configuration_manager.h"

// The list of every probe configuration: the user's, sorted by caption, then the built-ins in the manager's
// order, each with its probe class, terminal depth and available data.
class TProbeConfigurationManagerFrame : public TSystemComponentFrame {
  Q_OBJECT

 public:
  explicit TProbeConfigurationManagerFrame(CSystemComponentFrame* callbacks, QWidget* parent = nullptr);

 private:
  CSystemComponentFrame* callbacks;
};

class CProbeConfigurationManagerFrame
    : public CSystemComponentListFrame<CProbeConfiguration, CProbeConfigurationManager,
                                       TProbeConfigurationManagerFrame> {
  using Base =
      CSystemComponentListFrame<CProbeConfiguration, CProbeConfigurationManager, TProbeConfigurationManagerFrame>;

 public:
  explicit CProbeConfigurationManagerFrame(CProbeConfigurationManager* manager);

  // The user rows sorted by caption, the built-in rows after them; the first row selected.
  void FillList() override;
  // A new row stays last, below the built-ins, until the list is filled again.
  void OnAdd() override;
  void OnConfigure() override;

  // Caption (with the default marker) and the three columns of one configuration.
  void FillRow(CProbeConfiguration& configuration);
  // "none" without termination, else the depth in whole metres.
  static std::string TerminalDepthColumnText(CProbeConfiguration& configuration);

 protected:
  // Its second to fourth cells are the probe class, the terminal depth and the data, where the shared row has
  // the type.
  void ShowElement(CProbeConfiguration& configuration, QTreeWidgetItem* row) override;

 private:
  void FillSelectedRow();
};

// Makes the probe configuration screens reachable from the core for the rest of the run.
void RegisterProbeConfigurationScreens();
void UnregisterProbeConfigurationScreens();
