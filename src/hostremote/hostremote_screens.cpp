/*
 * Keeps one process-wide screens pointer without owning it; it is null until something registers,
 * so callers must test it.
 */
#include "hostremote/hostremote_screens.h"

namespace {
CHostRemoteScreens* hostRemoteScreens = nullptr;
}

CHostRemoteScreens* SetHostRemoteScreens(CHostRemoteScreens* screens) {
  CHostRemoteScreens* previous = hostRemoteScreens;
  hostRemoteScreens = screens;
  return previous;
}

CHostRemoteScreens* GetHostRemoteScreens() { return hostRemoteScreens; }
