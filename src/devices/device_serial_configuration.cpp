/*
 * Moves serial port settings between a stream of tagged records, the object's fields and a
 * one-line text. Read and Write mirror each other: the same tags, with the same types and in the
 * same order, so a change to one needs the same change in the other. The description is built by a
 * free function that takes plain values, so it can also format settings that no configuration
 * object holds.
 */
#include "devices/device_serial_configuration.h"

#include "devices/device.h"
#include "foundation/met_file_io.h"
#include "platform/serial_port.h"

// AddElement only ties a tag to the address of a field; the closing Read call does the work, so
// every tag must be registered before it.
void CSerialPortConfiguration::Read(std::istream& in) {
  MetFileIO::CFileReader reader;
  reader.AddElement<int>("SPCOMPORT_", &port_);
  reader.AddElement<int>("SPBYTESIZE", &byteSize_);
  reader.AddElement<int>("SPSTOPBITS", &stopBits_);
  reader.AddElement<int>("SPPARITY__", &parity_);
  reader.AddElement<int>("SPBAUDRATE", &baudRate_);
  reader.AddElement<bool>("SPUSETXCTL", &txXonXoff_);
  reader.AddElement<bool>("SPUSERXCTL", &rxXonXoff_);
  reader.AddElement<bool>("SPCONTNUTX", &continueTX_);
  reader.AddElement<unsigned>("SPXONCHRTR", &xonChar_);
  reader.AddElement<unsigned>("SPXOFCHRTR", &xoffChar_);
  reader.AddElement<unsigned>("SPXONLIMIT", &xonLimit_);
  reader.AddElement<unsigned>("SPXOFLIMIT", &xoffLimit_);
  reader.AddElement<unsigned>("SP_RTSCTS_", &rtsMode_);
  reader.Read(in);
}

void CSerialPortConfiguration::Write(std::ostream& out) {
  MetFileIO::WriteElement<int>(out, port_, "SPCOMPORT_");
  MetFileIO::WriteElement<int>(out, byteSize_, "SPBYTESIZE");
  MetFileIO::WriteElement<int>(out, stopBits_, "SPSTOPBITS");
  MetFileIO::WriteElement<int>(out, parity_, "SPPARITY__");
  MetFileIO::WriteElement<int>(out, baudRate_, "SPBAUDRATE");
  MetFileIO::WriteElement<bool>(out, txXonXoff_, "SPUSETXCTL");
  MetFileIO::WriteElement<bool>(out, rxXonXoff_, "SPUSERXCTL");
  MetFileIO::WriteElement<bool>(out, continueTX_, "SPCONTNUTX");
  MetFileIO::WriteElement<unsigned>(out, xonChar_, "SPXONCHRTR");
  MetFileIO::WriteElement<unsigned>(out, xoffChar_, "SPXOFCHRTR");
  MetFileIO::WriteElement<unsigned>(out, xonLimit_, "SPXONLIMIT");
  MetFileIO::WriteElement<unsigned>(out, xoffLimit_, "SPXOFLIMIT");
  MetFileIO::WriteElement<unsigned>(out, rtsMode_, "SP_RTSCTS_");
}

std::string FormatSerialDescription(int port, int baudRate, int byteSize, int parity, int stopBits, int rtsMode,
                                    bool xonXoff, const char* separator) {
  // Codes without a word of their own fall to the last choice: parity 0 reads "None", and stop
  // bits 0 reads "1" while code 1 reads "1.5".
  const char* parityWord = parity == 1 ? "Odd" : parity == 2 ? "Even" : "None";
  const char* stopBitsWord = stopBits == 1 ? "1.5" : stopBits == 2 ? "2" : "1";
  // The RTS mode is tested before xonXoff, so modes 1 to 3 hide it: rtsMode 2 with xonXoff true
  // gives "CTS/RTS Handshake".
  const char* flow = rtsMode == 1   ? "CTS/RTS Enable"
                     : rtsMode == 3 ? "CTS/RTS Toggle"
                     : rtsMode == 2 ? "CTS/RTS Handshake"
                     : xonXoff      ? "Xon/Xoff"
                                    : "No flow control";
  // Must not be null, since a std::string is built from it.
  const std::string sep = separator;
  return "COM" + std::to_string(port) + sep + std::to_string(baudRate) + sep + std::to_string(byteSize) + sep +
         parityWord + sep + stopBitsWord + sep + flow;
}

std::string CSerialPortConfiguration::GetDescription() {
  return FormatSerialDescription(port_, baudRate_, byteSize_, parity_, stopBits_, static_cast<int>(rtsMode_),
                                 UsesXonXoff(), ", ");
}

// The copy constructor relies on this after the fields took their defaults, so a new field left
// out here would keep its default in copies.
void CSerialPortConfiguration::CopyFrom(const CSerialPortConfiguration& other) {
  port_ = other.port_;
  byteSize_ = other.byteSize_;
  stopBits_ = other.stopBits_;
  parity_ = other.parity_;
  baudRate_ = other.baudRate_;
  txXonXoff_ = other.txXonXoff_;
  rxXonXoff_ = other.rxXonXoff_;
  continueTX_ = other.continueTX_;
  xonChar_ = other.xonChar_;
  xoffChar_ = other.xoffChar_;
  xonLimit_ = other.xonLimit_;
  xoffLimit_ = other.xoffLimit_;
  rtsMode_ = other.rtsMode_;
}

std::string CSerialPortConfiguration::GetTypeName() { return DeviceTexts::kTypeSerialPort; }
std::string CSerialPortConfiguration::GetTag() { return DeviceTexts::kTagSerialPortDeluxe; }

std::string CSerialPortConfiguration::GetDevicePath() const { return platform::ComPortPath(port_); }
