#pragma once
#include <functional>
#include <string>
#include <vector>

class QApplication;
class CVerudUvizezApplication;
class TVerudUvizezMainForm;

// The program's run from the navigator to the last object, on the GUI application the caller made. Returns
// the exit code: 0 after a normal end, 1 when an error ended the run early (it was shown first, and nothing
// was saved).
struct CProgramRun {
  // Test tools: called once the main window is wired, before the message loop.
  std::function<void(CVerudUvizezApplication&, TVerudUvizezMainForm&)> beforeLoop;
  // Called after start-up is complete; an exception it throws counts as a failed start-up.
  std::function<void(CVerudUvizezApplication&)> afterStartup;
};

int RunPelagon(QApplication& gui, const std::vector<std::string>& arguments, const CProgramRun& hooks = {});
