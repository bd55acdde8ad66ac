#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gui_queue.h"

namespace gui_queue_test {

struct Delivery {
  platform::ReceiverId receiver;
  std::uint32_t message;
  std::uint32_t wParam;
  std::int32_t lParam;
  bool operator==(const Delivery&) const = default;
};

// Every delivery of every receiver, in the order the queue made them.
using Journal = std::vector<Delivery>;

// A receiver that writes what it gets into a journal and then runs an optional action.
class Recorder final : public platform::Receiver {
 public:
  Recorder(platform::GuiQueue& queue, Journal& journal)
      : queue_(queue), journal_(journal), id_(queue.CreateReceiver(*this)) {}
  ~Recorder() {
    queue_.DestroyReceiver(id_);
    destroyed_ = true;
  }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  platform::ReceiverId Id() const { return id_; }
  bool Post(std::uint32_t m, std::uint32_t w = 0, std::int32_t l = 0) { return queue_.Post(id_, m, w, l); }
  std::function<void(std::uint32_t message)> onMessage;

  void OnMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override {
    EXPECT_FALSE(destroyed_) << "delivered after its receiver was destroyed";
    journal_.push_back(Delivery{id_, message, wParam, lParam});
    if (onMessage) onMessage(message);
  }

 private:
  platform::GuiQueue& queue_;
  Journal& journal_;
  platform::ReceiverId id_;
  bool destroyed_ = false;
};

}  // namespace gui_queue_test
