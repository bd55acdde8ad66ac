/*
 * Gives an object a receiver id in the GUI queue for its lifetime. Posts go to that id, and a
 * delivered message passes through OnMessage to the overridable HandleMessage. Tokens hold a copy
 * of the id rather than a pointer, so they may outlive the handler.
 */
#include "foundation/message_handler.h"

CMessageHandler::CMessageHandler() : window_(platform::GuiQueue::Instance().CreateReceiver(*this)) {}

CMessageHandler::~CMessageHandler() { platform::GuiQueue::Instance().DestroyReceiver(window_); }

bool CMessageHandler::Post(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) {
  return platform::GuiQueue::Instance().Post(window_, message, wParam, lParam);
}

CMessageHandlerToken CMessageHandler::GetToken() const { return CMessageHandlerToken(window_); }

void CMessageHandler::HandleMessage(std::uint32_t, std::uint32_t, std::int32_t) {}

void CMessageHandler::OnMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) {
  HandleMessage(message, wParam, lParam);
}

bool CMessageHandlerToken::Post(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) const {
  if (!IsSet()) return false;
  return platform::GuiQueue::Instance().Post(window_, message, wParam, lParam);
}
