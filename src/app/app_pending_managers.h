#pragma once
#include <memory>
#include <string>

#include "framework/navigable_system_component.h"

// Stand-ins that hold the composition root's places for the managers of areas still to come. Each keeps its
// own settings file (the records every manager writes) and knows no element kind yet, so it loads no element
// file and leaves the files of its folder alone. An area replaces its stand-in when it lands.
template <class Base>
class CPendingManager : public Base {
 public:
  using Base::Base;
  std::shared_ptr<CSystemElement> NewElement(int kindId) override { return nullptr; }
  std::shared_ptr<CSystemElement> NewElementFromFile(std::string path) override { return nullptr; }
};

using CPendingCollection = CPendingManager<CSystemComponent<CSystemElement>>;
using CPendingNavigableCollection = CPendingManager<CNavigableSystemComponent<CSystemElement>>;
