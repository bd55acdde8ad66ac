#pragma once
#include <string>
#include <vector>

#include "support/loopback_peers.h"
#include "support/nmea_sentence.h"

namespace location_test {

using pelagon_test::FreeUdpPort;
using pelagon_test::PtyPair;
using pelagon_test::Sentence;
using pelagon_test::UdpSender;

// The tagged records of a settings stream, each whole ("<TNX>", key, length, value).
std::vector<std::string> SplitRecords(const std::string& bytes);

}  // namespace location_test
