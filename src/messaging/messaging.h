#pragma once
#include <memory>
#include <ostream>
#include <string>

#include "displays/display.h"

class CMessagingManager;
class CNewElementDialog;

// The base of every messaging service: a display page that turns the data sets of its manager into outgoing
// messages. Services are created by the messaging factory and owned by the messaging manager.
class CMessaging : public CDisplay {
 public:
  // One line per transmission port whose send queue still holds data; true when a line was written.
  virtual bool DescribePendingTransmissions(std::ostream& stream) = 0;
};

// How the messaging manager creates services without knowing any message format.
class CMessagingFactory {
 public:
  virtual ~CMessagingFactory() = default;
  virtual void CreateDefaultSet() = 0;
  // Leaves the manager holding exactly the default services.
  virtual void ReplaceWithDefaultSet(CMessagingManager& manager) = 0;
  // Adds every creatable type (id, name) to the "New " dialog, in the order the user is to see them.
  virtual void GetTypes(CNewElementDialog& form) = 0;
  // A new service with default settings, in no manager yet; empty for an unknown id.
  virtual std::shared_ptr<CMessaging> CreateByTypeId(int typeId) = 0;
  // A new service of the type whose private file type is the path's extension; empty when none matches.
  virtual std::shared_ptr<CMessaging> CreateByFileType(const std::string& path) = 0;
};
