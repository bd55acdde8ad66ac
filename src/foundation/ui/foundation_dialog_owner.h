#pragma once

class QWidget;

// The window a dialog that is about to open belongs to: the modal dialog in front when there is one (a dialog
// opened from a dialog stays above it, and the window manager keeps the two together), else the active
// window, else the main window; null before any window exists.
QWidget* DialogOwner();
