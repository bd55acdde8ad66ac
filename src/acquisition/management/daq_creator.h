#pragma once

class CZR40Ethernet;
class CZR40EthernetManager;

// Makes the Ethernet unit of one model, so that one routine adds the units of both models that the
// discovery reports. The caller owns the new unit.
class CDAQCreator {
 public:
  virtual ~CDAQCreator() = default;
  virtual CZR40Ethernet* Create(CZR40EthernetManager* manager) const = 0;
};

class CZR40EthernetCreator : public CDAQCreator {
 public:
  CZR40Ethernet* Create(CZR40EthernetManager* manager) const override;
};

class CZR60EthernetCreator : public CDAQCreator {
 public:
  CZR40Ethernet* Create(CZR40EthernetManager* manager) const override;
};
