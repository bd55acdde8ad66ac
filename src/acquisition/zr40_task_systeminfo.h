#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "acquisition/zr40_task_dsp.h"

class CZR40Impl;

// Text of a dual-port RAM text block: one character per word (its low byte), ending before the first word 0
// or after the last word.
std::string WordsToText(const std::vector<std::uint16_t>& words);

// Reads the identity the unit publishes in its dual-port RAM after DSP command 18: 12 identity words from
// the ring start R, and the text blocks at R+100 (DSP firmware), R+200 (family part number), R+300 (part
// number) and R+400 (ZR60 serial number), one word read each.
class CZR40SystemInfoTask : public CZR40DSPTask {
 public:
  CZR40SystemInfoTask();
  bool Succeeded() override { return succeeded_; }
  bool OnStarted(CZR40TaskControl& control) override { return true; }
  void Run(CZR40TaskControl& control, CZR40Transport& transport) override;
  void OnEnded(CZR40TaskControl& control) override {}
  std::string GetName() const override { return "Retrieving ZR40 system information"; }
  bool ReadsIdentity() const override { return true; }

  std::int32_t GetSerialNumber() const { return Number(0); }
  std::int32_t GetManufactureYear() const { return Number(2); }
  std::int32_t GetManufactureMonth() const { return Number(4); }
  std::int32_t GetManufactureDay() const { return Number(6); }
  double GetBTOffset() const;
  double GetBTScaleFactor() const;
  std::string GetDSPFirmwareVersion() const { return WordsToText(blocks_[0]); }
  std::string GetZR60SerialNumber() const { return WordsToText(blocks_[3]); }
  std::string GetPartNumber() const { return partNumber_; }
  std::string GetModelName() const { return modelName_; }
  std::string GetSerialNumberText() const;

 protected:
  CZR40Impl* unit_ = nullptr;

 private:
  std::int32_t Number(std::size_t at) const;
  void IdentifyModel();

  bool succeeded_ = false;
  std::string partNumber_;
  std::string modelName_ = "zr40";
  std::vector<std::uint16_t> identity_;
  std::vector<std::uint16_t> blocks_[4];
};
