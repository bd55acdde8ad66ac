#pragma once
#include <istream>
#include <memory>
#include <ostream>
#include <string>

class CDevice;
class CParser;
class QWidget;  // the screens' frames live in pelagon_ui; the core only passes the pointer on

// The settings of one kind of device: stored in the settings files, edited in a frame, and the maker of the
// device. The kind id is what the factory takes; the tag is the record key the settings are stored under.
class CDeviceConfiguration {
 public:
  virtual ~CDeviceConfiguration() = default;

  virtual void Read(std::istream& in) = 0;
  virtual void Write(std::ostream& out) = 0;
  virtual bool ApplyFrame() = 0;
  virtual void ShowFrame(QWidget* parent) = 0;
  virtual void DestroyFrame() = 0;
  virtual bool LoadFrame() = 0;
  virtual bool ValidateFrame() = 0;
  virtual void BringFrameToFront() = 0;
  virtual void ShowFrameInParent(QWidget* parent) = 0;
  virtual void HideFrame() = 0;
  virtual CDeviceConfiguration* Clone() = 0;
  virtual CDevice* CreateDevice() = 0;
  virtual CDevice* CreateDevice(CParser* parser) = 0;
  virtual QWidget* GetFrame() = 0;
  virtual int GetTypeId() = 0;
  virtual std::string GetTypeName() = 0;
  virtual std::string GetDescription() = 0;
  virtual std::string GetTag() = 0;

  // What the settings-file elements call: a configuration stored as one nested record.
  void ReadFrom(std::istream& in) { Read(in); }
  void WriteTo(std::ostream& out) const { const_cast<CDeviceConfiguration*>(this)->Write(out); }
};

namespace MetFileIO {
// Writes the configuration as one record under key (owners pass GetTag) whose payload is what Write gives.
void WriteElementAsText(std::ostream& out, CDeviceConfiguration& configuration, const std::string& key);
}  // namespace MetFileIO

// The frame operations of a configuration whose frame the screens have not given it: it shows none, and
// its editor reports no change.
class CDeviceConfigurationWithoutFrame : public CDeviceConfiguration {
 public:
  bool ApplyFrame() override { return false; }
  void ShowFrame(QWidget*) override {}
  void DestroyFrame() override {}
  bool LoadFrame() override { return true; }
  bool ValidateFrame() override { return true; }
  void BringFrameToFront() override {}
  void ShowFrameInParent(QWidget*) override {}
  void HideFrame() override {}
  QWidget* GetFrame() override { return nullptr; }
};

// A new configuration of the kind with its default settings; null for an id that names no kind here.
CDeviceConfiguration* NewDeviceConfiguration(unsigned kind);
std::shared_ptr<CDeviceConfiguration> CreateDeviceConfiguration(unsigned kind);
