// A scripted host computer: pelagon_host-client (--tcp PORT [--address 127.0.0.1] | --serial PATH)
// [--depth-interval METRES] [--timeout SECONDS]. Runs one whole drop (status, start, real-time records, end,
// stored records, goodbye) and prints every line the service sent. Exit status 0 when the drop ran through.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "host_client.h"

int main(int argc, char** argv) {
  std::string address = "127.0.0.1", serial;
  int port = 0;
  double interval = 10.0;
  int timeout = 120;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    const char* value = argv[i + 1];
    if (key == "--tcp") port = std::atoi(value);
    else if (key == "--address") address = value;
    else if (key == "--serial") serial = value;
    else if (key == "--depth-interval") interval = std::atof(value);
    else if (key == "--timeout") timeout = std::atoi(value);
    else {
      std::fprintf(stderr, "unknown option %s\n", key.c_str());
      return 2;
    }
  }
  std::unique_ptr<hostclient::Link> link;
  if (!serial.empty()) {
    auto s = std::make_unique<hostclient::SerialLink>(serial);
    if (!s->IsOpen()) return std::fprintf(stderr, "cannot open %s\n", serial.c_str()), 1;
    link = std::move(s);
  } else if (port > 0) {
    auto t = std::make_unique<hostclient::TcpLink>(address, static_cast<std::uint16_t>(port));
    if (!t->IsConnected()) return std::fprintf(stderr, "cannot connect to %s:%d\n", address.c_str(), port), 1;
    link = std::move(t);
  } else {
    std::fprintf(stderr, "usage: %s (--tcp PORT [--address A] | --serial PATH) [--depth-interval M] [--timeout S]\n",
                 argv[0]);
    return 2;
  }
  hostclient::HostClient client(*link);
  const hostclient::DropRun run = hostclient::RunDrop(client, interval, timeout * 1000);
  for (const auto& reply : client.History())
    std::printf("%s%s\n", reply.line.c_str(), reply.checksumOk ? "" : "   <- bad checksum");
  if (!run.ok) std::fprintf(stderr, "drop failed: %s\n", run.failure.c_str());
  return run.ok ? 0 : 1;
}
