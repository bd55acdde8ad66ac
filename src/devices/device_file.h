#pragma once
#include <fstream>
#include <string>

#include "devices/comm_screens.h"
#include "devices/device.h"
#include "devices/device_configuration.h"

// The configuration of a file used as a device: one file name. Its frame ("File Name:", "Browse...") comes
// from the registered screens; "Browse..." changes the name at once, so OK and Cancel of the dialog around
// the frame change nothing further. A copy holds no frame.
class CFileConfiguration : public CDeviceConfiguration {
 public:
  CFileConfiguration() = default;
  CFileConfiguration(const CFileConfiguration& other) : fileName_(other.fileName_) {}

  void Read(std::istream& in) override;
  void Write(std::ostream& out) override;
  std::string GetDescription() override { return fileName_; }

  // "File Configuration": the frame in a dialog of its own; true when it was closed with OK.
  bool ApplyFrame() override { return RunCommDialog(*this); }
  void ShowFrame(QWidget* parent) override { frame_.Show(*this, parent, true, true); }
  void DestroyFrame() override { frame_.Destroy(); }
  bool LoadFrame() override { return true; }
  bool ValidateFrame() override { return true; }
  void BringFrameToFront() override { frame_.BringToFront(); }
  void ShowFrameInParent(QWidget* parent) override { frame_.ShowInParent(*this, parent, true, true); }
  void HideFrame() override { frame_.Hide(); }
  // Makes the frame (without a parent) when none is held.
  QWidget* GetFrame() override { return frame_.GetOrCreate(*this); }

  // Stores the name and shows it in the held frame.
  void SetFileName(const std::string& name) {
    fileName_ = name;
    frame_.Load();
  }
  std::string GetFileName() const { return fileName_; }

 private:
  std::string fileName_;
  CCommFrameHolder frame_;
};

class CInputFileConfiguration : public CFileConfiguration {
 public:
  CInputFileConfiguration() = default;
  CInputFileConfiguration(const CInputFileConfiguration& other) = default;
  CDeviceConfiguration* Clone() override { return new CInputFileConfiguration(*this); }
  CDevice* CreateDevice() override;
  CDevice* CreateDevice(CParser* parser) override;
  int GetTypeId() override { return 6; }
  std::string GetTypeName() override { return DeviceTexts::kTypeInputFile; }
  std::string GetTag() override { return DeviceTexts::kTagInputFile; }
};

class COutputFileConfiguration : public CFileConfiguration {
 public:
  COutputFileConfiguration() = default;
  COutputFileConfiguration(const COutputFileConfiguration& other) = default;
  CDeviceConfiguration* Clone() override { return new COutputFileConfiguration(*this); }
  CDevice* CreateDevice() override;
  CDevice* CreateDevice(CParser* parser) override;
  int GetTypeId() override { return 5; }
  std::string GetTypeName() override { return DeviceTexts::kTypeOutputFile; }
  std::string GetTag() override { return DeviceTexts::kTagOutputFile; }
};

// A file read as if its bytes had been received: the whole of it goes to the parser inside Open.
class CInputFile : public CDevice, public CParser {
 public:
  explicit CInputFile(const CInputFileConfiguration& configuration);
  CInputFile(const CInputFileConfiguration& configuration, CParser* parser);

  bool Open() override;  // reads the file through the parser; the device never stays open
  void Close() override {}
  bool IsOpen() override { return false; }
  bool Write(const char*, unsigned, bool, unsigned) override { return false; }
  bool WriteAndWaitReply(const char*, unsigned, const platform::EventHandle&, unsigned) override { return false; }
  void Reserved1() override {}
  void Reserved2() override {}
  unsigned GetParseBufferData() override { return 0; }
  CDeviceConfiguration* GetConfiguration() override { return &configuration_; }

 private:
  CInputFileConfiguration configuration_;
  CParseBuffer parseBuffer_;
};

// A file that receives everything written to the device. It is open only while a file is: a write before
// Open, after Close or after a failed Open is refused, so no byte is reported written that went nowhere.
class COutputFile : public CDevice {
 public:
  explicit COutputFile(const COutputFileConfiguration& configuration);
  ~COutputFile() override { Close(); }

  bool Open() override;
  void Close() override;
  bool IsOpen() override;
  bool Write(const char* data, unsigned count, bool wait, unsigned timeoutMs) override;
  bool WriteAndWaitReply(const char* data, unsigned count, const platform::EventHandle&, unsigned) override {
    return Write(data, count, true, 0);
  }
  void Reserved1() override {}
  void Reserved2() override {}
  unsigned GetParseBufferData() override { return 9999999; }
  CDeviceConfiguration* GetConfiguration() override { return &configuration_; }

 private:
  COutputFileConfiguration configuration_;
  std::ofstream stream_;
};
