#pragma once
// Whether a live drop view's state bar shows each line the drop can put there whole, left of the bar's
// buttons, in the window the view opens in (its own size).
#include <string>

#include <QApplication>
#include <QFontMetrics>
#include <QString>
#include <gtest/gtest.h>

#include "probes/ui/probe_drop_frame.h"

namespace StateBarCheck {

inline void ExpectEveryStateLineWhole(TProbeDropFrame& frame, const std::string& family) {
  static const char* const kLines[] = {
      "Initializing system...",
      "Spent canister - Load new probe into launcher",
      "Load probe into launcher",
      "Testing probe...",
      "Waiting for data...",
      "Waiting for launch...",
      "Verifying launch...",
      "Probe drop in progress",
      "Probe drop terminated: no data from probe",
      "Probe drop terminated: probe has exceeded terminal depth",
      "Probe drop terminated: probe drop exceeded maximum duration",
      "Probe drop terminated: by operator",
      "Probe drop terminated: data acquisition error",
      "Probe drop terminated: processing error",
      "Probe drop terminated: system error",
      "Probe drop terminated: launch time expired",
  };
  auto* bar = dynamic_cast<TStateBarLabel*>(frame.PanelTop);
  ASSERT_NE(bar, nullptr) << family;
  frame.show();
  QApplication::processEvents();
  const QFontMetrics metrics(bar->GetShownFont());
  for (const char* line : kLines)
    EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(line)), bar->TextArea().width())
        << family << ": \"" << line << "\" is cut at the bar's buttons";
  for (QObject* child : bar->children())
    if (auto* button = qobject_cast<QWidget*>(child); button && !button->isHidden())
      EXPECT_GT(button->x(), bar->TextArea().right()) << family << ": a button stands over the text";
  frame.hide();
}

}  // namespace StateBarCheck
