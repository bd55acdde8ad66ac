#include "seas2000/seas2000_binary_messaging.h"

#include "seas2000/seas2000_binary_message.h"

namespace {
CSEAS2000BinaryScreens* registeredBinaryScreens = nullptr;
}  // namespace

CSEAS2000BinaryScreens* SetSEAS2000BinaryScreens(CSEAS2000BinaryScreens* screens) {
  CSEAS2000BinaryScreens* previous = registeredBinaryScreens;
  registeredBinaryScreens = screens;
  return previous;
}

CSEAS2000BinaryScreens* GetSEAS2000BinaryScreens() { return registeredBinaryScreens; }

// The binary descriptor page for the service and its data-set manager.
CDisplayViewFrame* CSEAS2000BinaryMessaging::CreateViewFrame() {
  if (CSEAS2000BinaryScreens* screens = GetSEAS2000BinaryScreens()) return screens->CreateDisplayFrame(*this);
  return CWMOBUFRMessaging::CreateViewFrame();
}

// The BUFR container would hold the BUFR descriptor page, whose file commands would read and write this
// message as a BUFR message, which it is not.
CDisplayContainerView* CSEAS2000BinaryMessaging::CreateContainerFrame() {
  if (CSEAS2000BinaryScreens* screens = GetSEAS2000BinaryScreens()) return screens->CreateContainerFrame(*this);
  return CWMOBUFRMessaging::CreateContainerFrame();
}

template <int Type>
CSEAS2000BinaryTypeMessaging<Type>::CSEAS2000BinaryTypeMessaging(CDataSetManager* manager)
    : CSEAS2000BinaryTypeMessaging::CWMOBUFRMessageOwner(manager) {
  if (Type == 1)
    BuildSEAS2000BinaryType1Message(this->message->GetDescriptors());
  else
    BuildSEAS2000BinaryType2Message(this->message->GetDescriptors());
  this->MakeGroupSelector();
}

template class CSEAS2000BinaryTypeMessaging<1>;
template class CSEAS2000BinaryTypeMessaging<2>;
