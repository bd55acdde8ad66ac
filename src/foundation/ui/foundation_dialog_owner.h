#pragma once

class QWidget;

// The window a dialog that is about to open belongs to: the modal dialog in front when there is one, else the
// active window, else the main window; null before any window exists. A dialog without owner may open behind
// the modal dialog in front, out of the operator's sight while it blocks every window.
QWidget* DialogOwner();
