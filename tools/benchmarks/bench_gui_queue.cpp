// Posting throughput of the GUI-thread queue (driven by the Qt event loop) against Qt's own queued events:
// a million messages to one receiver, posted from 1 and from 4 threads while the GUI thread delivers them.
#include <clocale>
#include <cstdint>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <benchmark/benchmark.h>

#include "platform/gui_queue.h"
#include "platform/qt/qt_driver.h"

namespace {

constexpr std::uint32_t kMessages = 1000000;

// Posts kMessages in total, split over `threads` posting threads, and runs the GUI thread's event loop
// until `delivered` reaches kMessages.
template <typename PostFn>
void RunPosting(int threads, const std::uint64_t& delivered, QEventLoop& loop, PostFn post) {
  std::vector<std::thread> posters;
  const std::uint32_t share = kMessages / static_cast<std::uint32_t>(threads);
  for (int t = 0; t < threads; ++t) {
    const std::uint32_t count = (t == threads - 1) ? kMessages - share * (threads - 1) : share;
    posters.emplace_back([count, &post] {
      for (std::uint32_t i = 0; i < count; ++i) post(i);
    });
  }
  if (delivered < kMessages) loop.exec();
  for (auto& p : posters) p.join();
}

class CountingReceiver final : public platform::Receiver {
 public:
  void OnMessage(std::uint32_t, std::uint32_t, std::int32_t) override {
    if (++delivered == target) loop->quit();
  }
  std::uint64_t delivered = 0;
  std::uint64_t target = 0;
  QEventLoop* loop = nullptr;
};

void BM_GuiQueue(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  platform::GuiQueue queue;
  platform::qt::QtDriver driver(queue);
  CountingReceiver receiver;
  const platform::ReceiverId id = queue.CreateReceiver(receiver);
  QEventLoop loop;
  receiver.loop = &loop;
  for (auto _ : state) {
    receiver.delivered = 0;
    receiver.target = kMessages;
    RunPosting(threads, receiver.delivered, loop, [&](std::uint32_t i) { queue.Post(id, 1024, i, 0); });
    if (receiver.delivered != kMessages) state.SkipWithError("messages lost");
  }
  queue.DestroyReceiver(id);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kMessages);
}

class CountingObject final : public QObject {
 public:
  static QEvent::Type Type() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }
  bool event(QEvent* e) override {
    if (e->type() != Type()) return QObject::event(e);
    if (++delivered == target) loop->quit();
    return true;
  }
  std::uint64_t delivered = 0;
  std::uint64_t target = 0;
  QEventLoop* loop = nullptr;
};

void BM_QtPostEvent(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  CountingObject object;
  QEventLoop loop;
  object.loop = &loop;
  for (auto _ : state) {
    object.delivered = 0;
    object.target = kMessages;
    RunPosting(threads, object.delivered, loop, [&](std::uint32_t) {
      QCoreApplication::postEvent(&object, new QEvent(CountingObject::Type()));
    });
    if (object.delivered != kMessages) state.SkipWithError("events lost");
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kMessages);
}

BENCHMARK(BM_GuiQueue)->Arg(1)->Arg(4)->ArgName("threads")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtPostEvent)->Arg(1)->Arg(4)->ArgName("threads")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // QCoreApplication has just set the locale from the environment; numbers stay in the C locale.
  std::setlocale(LC_NUMERIC, "C");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
