/*
 * Chooses the Qt screen for a configuration by its dynamic type, either as a frame to embed or as
 * a modal dialog. CreateFrame wraps the widget from CreateCommFrame so that the core can drive it
 * through CCommFrame, while RunDialog fills a screen, runs it and reports whether it was accepted.
 * A type that matches no test gives null or false. Both functions hold their own chain of type
 * tests, so a new kind has to be added to each.
 */
#include "devices/ui/comm_screens_qt.h"

#include <QPointer>

#include "devices/comm_modem_configuration.h"
#include "devices/comm_serial_configuration.h"
#include "devices/comm_socket_configuration.h"
#include "devices/device_file.h"
#include "devices/ui/comm_modem_frame.h"
#include "devices/ui/comm_serial_screens.h"
#include "devices/ui/comm_socket_screens.h"
#include "devices/ui/device_file_frame.h"
#include "foundation/ui/foundation_runtime_dialogs.h"

namespace {

// A frame as the core holds it. The widget may be deleted with a parent that goes first; the pointer then
// becomes null and nothing touches it.
class CQtCommFrame : public CCommFrame {
 public:
  explicit CQtCommFrame(TCommFrameBase* frame) : frame_(frame) {}
  // Deletes the widget even while it sits in a parent; if that parent already deleted it, the
  // pointer is null and the delete does nothing.
  ~CQtCommFrame() override { delete frame_.data(); }

  QWidget* GetWidget() override { return frame_.data(); }
  void FillFromConfiguration() override {
    if (frame_) frame_->FillFromConfiguration();
  }
  // A widget that is gone counts as stored, since it has no value left to refuse.
  bool StoreToConfiguration() override { return !frame_ || frame_->StoreToConfiguration(); }
  void EnableControls() override {
    if (frame_) frame_->EnableControls();
  }
  void DisableControls() override {
    if (frame_) frame_->DisableControls();
  }
  void SetParent(QWidget* parent, bool fill) override {
    if (!frame_) return;
    frame_->setParent(parent);
    // Without a parent the widget would be a window of its own, so it is hidden.
    if (!parent) {
      frame_->hide();
      return;
    }
    // The geometry is taken once from the parent's present size; a later resize is not followed
    // here.
    if (fill) frame_->setGeometry(parent->contentsRect());
    // Needed on each move, because setParent leaves a widget hidden.
    frame_->show();
  }
  void BringToFront() override {
    if (frame_) frame_->raise();
  }

 private:
  QPointer<TCommFrameBase> frame_;
};

}  // namespace

// The first cast that succeeds decides, so a type derived from another one tested here has to come
// before it. The caller owns the new frame.
TCommFrameBase* CreateCommFrame(CDeviceConfiguration& configuration) {
  if (auto* simple = dynamic_cast<CSerialPortConfigurationSimple*>(&configuration))
    return new TSerialPortConfigurationFrame(simple);
  if (auto* serial = dynamic_cast<CSerialPortConfiguration*>(&configuration))
    return new TSerialPortConfigurationDeluxeFrame(serial);
  if (auto* socket = dynamic_cast<CSocketConfiguration*>(&configuration)) return CreateSocketFrame(*socket);
  if (auto* modem = dynamic_cast<CModemConfiguration*>(&configuration))
    return new TDeviceConfigurationModemFrame(modem);
  if (auto* file = dynamic_cast<CFileConfiguration*>(&configuration)) return new TDeviceConfigurationFileFrame(file);
  return nullptr;
}

std::unique_ptr<CCommFrame> CQtCommScreens::CreateFrame(CDeviceConfiguration& configuration) {
  TCommFrameBase* frame = CreateCommFrame(configuration);
  // Caught before wrapping: a wrapper around null would report every store as successful.
  if (!frame) return nullptr;
  return std::make_unique<CQtCommFrame>(frame);
}

bool CQtCommScreens::RunDialog(CDeviceConfiguration& configuration) {
  if (auto* simple = dynamic_cast<CSerialPortConfigurationSimple*>(&configuration)) {
    TSerialPortConfigurationForm form(simple);
    form.FillFromConfiguration();
    // Cancel ends the expression before the store; a store that fails after OK also gives false.
    return form.exec() == QDialog::Accepted && form.StoreToConfiguration();
  }
  if (auto* serial = dynamic_cast<CSerialPortConfiguration*>(&configuration)) {
    TSerialPortDeluxeConfigurationForm form(serial);
    form.FillFromConfiguration();
    return form.exec() == QDialog::Accepted && form.StoreToConfiguration();
  }
  if (auto* socket = dynamic_cast<CSocketConfiguration*>(&configuration)) {
    // The form stores the frame's values when OK is pressed.
    TDeviceConfigurationSocketForm form(CreateSocketFrame(*socket));
    // The search yields null unless the form has already made the frame its descendant.
    form.findChild<TCommFrameBase*>()->FillFromConfiguration();
    return form.exec() == QDialog::Accepted;
  }
  if (auto* modem = dynamic_cast<CModemConfiguration*>(&configuration)) {
    // The frame is a local that is still read after the dialog returns, so the dialog must not
    // delete it.
    TDeviceConfigurationModemFrame frame(modem);
    frame.FillFromConfiguration();
    return ShowControlInOkCancelDialog(&frame, "Modem Configuration") && frame.StoreToConfiguration();
  }
  if (auto* file = dynamic_cast<CFileConfiguration*>(&configuration)) {
    TDeviceConfigurationFileFrame frame(file);
    frame.ShowFileName();
    return ShowControlInOkCancelDialog(&frame, "File Configuration");
  }
  return false;
}

void RegisterCommScreens() {
  // Static because SetCommScreens is given its address: the object outlives this call, and a
  // repeated call registers the same one.
  static CQtCommScreens screens;
  SetCommScreens(&screens);
}
