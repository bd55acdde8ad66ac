#pragma once
#include <memory>

#include "devices/comm_screens.h"

class TCommFrameBase;

// The Qt screens of the communication configurations. RegisterCommScreens installs them (the program does
// so at start-up); the screens are made for a configuration by its dynamic kind.
class CQtCommScreens : public CCommScreens {
 public:
  std::unique_ptr<CCommFrame> CreateFrame(CDeviceConfiguration& configuration) override;
  bool RunDialog(CDeviceConfiguration& configuration) override;
};

// The frame of the configuration's kind, bound to it and without a parent; null for another kind.
TCommFrameBase* CreateCommFrame(CDeviceConfiguration& configuration);

void RegisterCommScreens();
