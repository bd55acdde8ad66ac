#pragma once

// The maker's library of the legacy ZR40 USB units, "arsusb1.dll", loaded at run time by the unit manager's
// legacy USB interface and unloaded with it. Loaded, it holds the 64 KiB packet buffer it was given and the
// process's one register driver (CZR40USBARSTechDriver::GetInstance). GUI thread.

// False only for a 32-bit process on 64-bit Windows, for which the library does not work.
bool IsNotWow64Process();
// True when the library is loaded, now or before.
bool LoadLegacyUSBLibrary();
// Destroys the driver (closing its open devices), frees the packet buffer and the library; nothing when
// not loaded.
void UnloadLegacyUSBLibrary();
bool IsLegacyUSBLibraryLoaded();
