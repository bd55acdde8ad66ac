#pragma once

// Registers (and takes back) the Qt screens of the displays.
void RegisterDisplayScreens();
void UnregisterDisplayScreens();
