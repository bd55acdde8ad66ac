#pragma once
#include <array>
#include <memory>

#include <QDialog>

class QPushButton;
class QStackedWidget;
class CSystemComponentFrame;
class CVerudUvizezApplication;
class TLocationInputConfigurationFrame;

// The configuration dialog: the list frame of each configurable part of the system, one in front at a time,
// chosen with the buttons on the left. It has no OK or Cancel: the frames act on the managers at once and are
// applied whenever the dialog closes.
class TVerudUvizezConfigurationForm : public QDialog {
  Q_OBJECT

 public:
  explicit TVerudUvizezConfigurationForm(CVerudUvizezApplication* application, QWidget* parent = nullptr);
  ~TVerudUvizezConfigurationForm() override;

  // Refreshes the frames, shows the dialog modally, applies the frames; 1 however it was closed.
  int Execute();

  QPushButton* ButtonProbes;
  QPushButton* ButtonProbeDropConfiguration;
  QPushButton* ButtonDataAcquisitionDevices;
  QPushButton* ButtonDataDisplay;
  QPushButton* ButtonDataMessaging;
  QPushButton* ButtonLocationInput;
  QStackedWidget* Panel;

  // The frame in front: its section's index (0 to 5), or -1 when no section has a frame.
  int FrontSection() const;
  TLocationInputConfigurationFrame* GetLocationInputFrame() const { return locationInputFrame.get(); }

 private:
  // Brings the section's frame to the front; a section without a frame leaves the front as it was.
  void BringToFront(int section);

  CVerudUvizezApplication* application;
  // The manager frames in button order; null for a section whose manager gives none yet.
  std::array<std::unique_ptr<CSystemComponentFrame>, 6> frames;
  std::array<QWidget*, 6> sectionWidgets{};
  // The location input settings, which are no manager list.
  std::unique_ptr<TLocationInputConfigurationFrame> locationInputFrame;
};
