#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "bufr/wmobufr_message.h"

class CWMOBUFRMessaging;

// Which descriptor group of a message a descriptor frame shows: the message, its display name and the path of
// positions (in the full member lists) from the message's top-level group down to the group on show. A path
// that no longer fits the message (another drop, fewer points) falls back to the top-level group.
class CDescriptorGroupSelector {
 public:
  static constexpr std::uint32_t kMaximumDepth = 32;

  CDescriptorGroupSelector() { path.fill(-1); }
  virtual ~CDescriptorGroupSelector() = default;

  virtual std::string GetGroupName() const = 0;
  virtual CWMOBUFRMessagePtr GetMessage() = 0;
  virtual std::shared_ptr<const CWMOBUFRMessage> GetMessage() const = 0;

  // One level down into the member of the current group with that serial id; nothing when there is no such
  // member or the path is full.
  void Push(DescriptorId serialId);
  void Pop() {
    if (depth > 0) --depth;
  }
  std::uint32_t GetDepth() const { return depth; }
  std::int32_t GetPathAt(std::uint32_t i) const { return i < kMaximumDepth ? path[i] : -1; }
  CDescriptorGroup* GetCurrentGroup();
  // "(" name ")" then " >> " and the name of each step's descriptor, up to the first step that reaches none.
  std::string GetPathText();

 private:
  // The descriptor that the first steps of the path reach; empty when a step leads nowhere.
  CDescriptorPtr Walk(const CWMOBUFRMessagePtr& message, std::uint32_t steps);

  std::array<std::int32_t, kMaximumDepth> path{};
  std::uint32_t depth = 0;
};

// Always the one message it was given ("Default").
class CDescriptorGroupSelectorBasic : public CDescriptorGroupSelector {
 public:
  explicit CDescriptorGroupSelectorBasic(CWMOBUFRMessagePtr message) : message(std::move(message)) {}
  std::string GetGroupName() const override { return "Default"; }
  CWMOBUFRMessagePtr GetMessage() override { return message; }
  std::shared_ptr<const CWMOBUFRMessage> GetMessage() const override { return message; }

 private:
  CWMOBUFRMessagePtr message;
};

// The message of the drop chosen in a BUFR messaging screen: the drop's session copy when the service has a
// BUFR session for it, else the service's own message.
class CWMOBUFRSessionDescriptorGroupSelector : public CDescriptorGroupSelector {
 public:
  explicit CWMOBUFRSessionDescriptorGroupSelector(CWMOBUFRMessaging* service) : service(service) {}
  std::string GetGroupName() const override;
  CWMOBUFRMessagePtr GetMessage() override;
  std::shared_ptr<const CWMOBUFRMessage> GetMessage() const override;

  void SetDataSet(std::int32_t id) { dataSetId = id; }
  void ClearDataSet() { dataSetId = -1; }
  bool HasNoDataSet() const { return dataSetId == -1; }
  bool IsDataSet(std::int32_t id) const { return dataSetId == id; }

 private:
  CWMOBUFRMessaging* service;
  std::int32_t dataSetId = -1;
};
