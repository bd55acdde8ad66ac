#pragma once
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QScrollArea>
#include <QString>
#include <QVBoxLayout>
#include <algorithm>

#include "probes/ui/probe_drop_frame.h"
#include "probes/ui/probe_drop_live_label.h"

// The value a list cell shows in the view's data mode: noise-reduced, averaged, or as measured.
inline double ValueByDataMode(const TProbeDropFrame& frame, double plain, double noiseReduced, double averaged) {
  if (frame.IsDataModeNoiseReduced()) return noiseReduced;
  if (frame.IsDataModeAveraged()) return averaged;
  return plain;
}

// The views of a frequency-coded family's drop, stored and live. Columns is the family's table: its Drop,
// Acquisition and Record types; a constructor from the frame and the drop; AddMenuItems, GetRecordCount,
// GetColumnCount, GetColumnHeading, GetCellText, ShowDefaultGraph; for the live readouts GetNewestRecord
// (null while none is finished), GetDepthCell, GetReadoutCell and GetReadoutHeading, and their look:
// kReadoutHeadingHeight, kReadoutHeadingsWrap and kOpaqueReadouts.
template <class Columns>
class TFrequencyProbeDropFrame : public TProbeDropFrame {
 public:
  explicit TFrequencyProbeDropFrame(typename Columns::Drop& drop, QWidget* parent = nullptr)
      : TProbeDropFrame(drop, parent), columns(*this, drop) {
    columns.AddMenuItems();
    ShowDefaultGraph();
  }
  int GetRecordCount() override { return columns.GetRecordCount(); }
  int GetColumnCount() override { return columns.GetColumnCount(); }
  QString GetColumnHeading(int column) override { return columns.GetColumnHeading(column); }
  QString GetCellText(int row, int column) override { return columns.GetCellText(row, column); }
  void ShowDefaultGraph() override { columns.ShowDefaultGraph(); }
  Columns& GetColumns() { return columns; }

 private:
  Columns columns;
};

// The live view: the same table with the state bar, the exit button and two large readouts of the newest
// finished record (its depth and the family's quantity); both show the missing-value text until one is.
// Its Columns member stands for the TFrequencyProbeDropFrame part (see TProbeDropAcquisitionFrame).
template <class Columns>
class TFrequencyProbeDropAcquisitionFrame : public TProbeDropAcquisitionFrame {
 public:
  explicit TFrequencyProbeDropAcquisitionFrame(typename Columns::Acquisition& acquisition, QWidget* parent = nullptr)
      : TProbeDropAcquisitionFrame(acquisition, parent), columns(*this, acquisition) {
    columns.AddMenuItems();
    ShowDefaultGraph();
    const QColor navy(0, 0, 128);
    LabelDepthLabel = LiveLabel(13, Qt::black, Columns::kReadoutHeadingHeight);
    LabelDepth = LiveLabel(24, Qt::black, 25);
    LabelValueLabel = LiveLabel(13, navy, Columns::kReadoutHeadingHeight);
    LabelValue = LiveLabel(24, navy, 25);
    for (QLabel* heading : {LabelDepthLabel, LabelValueLabel}) heading->setWordWrap(Columns::kReadoutHeadingsWrap);
    PlaceLiveLabels();
    LabelDepth->setText(missingText);
    LabelValue->setText(missingText);
    Refresh();
    this->ApplyDropConfiguration(acquisition.GetConfiguration());
  }
  int GetRecordCount() override { return columns.GetRecordCount(); }
  int GetColumnCount() override { return columns.GetColumnCount(); }
  QString GetColumnHeading(int column) override { return columns.GetColumnHeading(column); }
  QString GetCellText(int row, int column) override { return columns.GetCellText(row, column); }
  void ShowDefaultGraph() override { columns.ShowDefaultGraph(); }
  void OnNewData() override {
    TProbeDropAcquisitionFrame::OnNewData();
    UpdateLiveValues();
  }
  void Refresh() override {
    TProbeDropAcquisitionFrame::Refresh();
    if (LabelDepthLabel == nullptr) return;  // the base constructor's refresh
    LabelDepthLabel->setText(GetDepthHeading());
    LabelValueLabel->setText(columns.GetReadoutHeading());
    UpdateLiveValues();
  }
  Columns& GetColumns() { return columns; }

  QLabel* LabelDepthLabel = nullptr;
  QLabel* LabelDepth = nullptr;
  QLabel* LabelValueLabel = nullptr;
  QLabel* LabelValue = nullptr;

 private:
  QLabel* LiveLabel(int pixelHeight, const QColor& colour, int height) {
    QLabel* label = NewProbeDropLiveLabel(PanelLeft, pixelHeight, colour);
    QFont font = label->font();
    font.setFamily(QStringLiteral("Tahoma"));
    label->setFont(font);
    // Tahoma's substitute is taller at 24 pixels than the designed 25 hold: as high as its font, so that the
    // figures are not cut.
    label->setFixedHeight(std::max(height, label->fontMetrics().height()));
    label->setAutoFillBackground(Columns::kOpaqueReadouts);
    return label;
  }
  // The four labels at their places at the top of the left panel, the information box at the panel's foot,
  // as high as it needs to show the information down to the unit's name.
  void PlaceLiveLabels() {
    ScrollBox->setFixedHeight(LabelDAQName->y() + LabelDAQName->height() + 10);
    if (auto* layout = qobject_cast<QVBoxLayout*>(PanelLeft->layout())) layout->insertStretch(0);
    const int tops[] = {5, 22, 55, 72};
    QLabel* const labels[] = {LabelDepthLabel, LabelDepth, LabelValueLabel, LabelValue};
    for (int i = 0; i < 4; ++i) labels[i]->move(2, tops[i]);
  }
  void UpdateLiveValues() {
    if (const auto* newest = columns.GetNewestRecord()) {
      LabelDepth->setText(columns.GetDepthCell(*newest));
      LabelValue->setText(columns.GetReadoutCell(*newest));
    }
    ShowState();
  }

  Columns columns;
};
