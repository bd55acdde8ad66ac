#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "bufr/descriptor.h"
#include "bufr/sections.h"

// Decodes one BUFR edition 4 message that starts at data[0] into a section 1 and a data group whose members
// are the data descriptors the message must list in section 3 (one data subset, not compressed). Every
// length is checked against the message's own size, and the message's size against the input, before anything
// is read; nothing past the input is read. Answers false with a reason when the message is refused; the
// descriptors may then hold part of what was read.
bool DecodeBUFRMessage(const std::uint8_t* data, std::size_t size, CWMOBUFRSection1& section1,
                       CDescriptorGroup& dataGroup, std::string& error);
