/*
 * Finds the descriptor group on show by walking a path of member positions down from the top of a
 * message. The message is asked for again on each call, so the same path is applied to whichever
 * drop is chosen at that moment. The session selector supplies the drop's own message or falls
 * back to the service's shared one.
 */
#include "bufr/wmobufr_descriptorgroup_selector.h"

#include "bufr/wmobufr_messaging.h"
#include "bufr/wmobufr_session.h"

void CDescriptorGroupSelector::Push(DescriptorId serialId) {
  if (depth >= kMaximumDepth) return;
  CDescriptorGroup* group = GetCurrentGroup();
  if (!group) return;
  // The id is looked up in the group on show only, not deeper, and kept as a position.
  const std::int32_t position = group->IndexOfId(serialId);
  if (position < 0) return;
  path[depth++] = position;
}

// The message must not be null. With path 2, 0 and two steps it takes member 2 of the top group,
// then member 0 of that one's children; zero steps reach nothing, so GetCurrentGroup handles depth
// 0 itself.
CDescriptorPtr CDescriptorGroupSelector::Walk(const CWMOBUFRMessagePtr& message, std::uint32_t steps) {
  CDescriptorPtr reached;
  CDescriptorGroup* group = message->GetChildren();
  for (std::uint32_t i = 0; i < steps; ++i) {
    // Positions are checked against the group: a path taken in a longer profile leads nowhere here.
    if (!group || path[i] < 0 || static_cast<std::uint32_t>(path[i]) >= group->GetCount()) return nullptr;
    reached = group->GetAt(static_cast<std::uint32_t>(path[i]));
    if (!reached) return nullptr;
    // May be null for a member without children; that only matters if another step follows.
    group = reached->GetChildren();
  }
  return reached;
}

CDescriptorGroup* CDescriptorGroupSelector::GetCurrentGroup() {
  CWMOBUFRMessagePtr message = GetMessage();
  if (!message) return nullptr;
  if (depth == 0) return message->GetChildren();
  CDescriptorPtr reached = Walk(message, depth);
  CDescriptorGroup* group = reached ? reached->GetChildren() : nullptr;
  // The pointer is a plain one and does not keep the message alive.
  return group ? group : message->GetChildren();
}

std::string CDescriptorGroupSelector::GetPathText() {
  // Appended piece by piece: g++ 12 at -O3 takes "(" + name for an overlapping copy and warns.
  std::string text = "(";
  text += GetGroupName();
  text += ")";
  CWMOBUFRMessagePtr message = GetMessage();
  if (!message) return text;
  for (std::uint32_t step = 1; step <= depth; ++step) {
    CDescriptorPtr reached = Walk(message, step);
    if (!reached) break;
    text += " >> " + reached->GetName();
  }
  return text;
}

namespace {
std::shared_ptr<CWMOBUFRSession> SessionOf(CWMOBUFRMessaging* service, std::int32_t id) {
  // -1 stands for no drop and must be caught before the cast makes it 4294967295. A session of
  // another type also gives null, which leads the callers to the shared message.
  if (!service || id == -1) return nullptr;
  return std::dynamic_pointer_cast<CWMOBUFRSession>(service->FindSession(static_cast<std::uint32_t>(id)));
}
}  // namespace

std::string CWMOBUFRSessionDescriptorGroupSelector::GetGroupName() const {
  if (!service || dataSetId == -1) return "Default";
  CBasicTextMessaging::SessionPtr session = service->FindSession(static_cast<std::uint32_t>(dataSetId));
  return session ? session->GetName() : "Default";
}

CWMOBUFRMessagePtr CWMOBUFRSessionDescriptorGroupSelector::GetMessage() {
  if (std::shared_ptr<CWMOBUFRSession> session = SessionOf(service, dataSetId)) return session->GetMessage();
  return service ? service->GetSharedMessage() : nullptr;
}

std::shared_ptr<const CWMOBUFRMessage> CWMOBUFRSessionDescriptorGroupSelector::GetMessage() const {
  if (std::shared_ptr<CWMOBUFRSession> session = SessionOf(service, dataSetId)) return session->GetMessage();
  // In a const method the pointer is const but the service is not; this picks the const
  // GetSharedMessage.
  const CWMOBUFRMessaging* constService = service;
  return constService ? constService->GetSharedMessage() : nullptr;
}
