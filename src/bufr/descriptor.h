#pragma once
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "bufr/descriptor_bit_image.h"
#include "bufr/descriptor_interfaces.h"

class CDescriptor;
class CDescriptorGroup;
using CDescriptorPtr = std::shared_ptr<CDescriptor>;
using CDescriptorConstPtr = std::shared_ptr<const CDescriptor>;

// Numbers of message parts that are no descriptor of the BUFR tables (0x80000000 upwards).
constexpr std::int32_t NonTableFXY(std::uint32_t k) { return static_cast<std::int32_t>(0x80000000u + k); }

// A descriptor's serial id.
using DescriptorId = std::int32_t;

// Base of every object a BUFR or SEAS 2000 message is made of. Each construction takes the next serial id
// of one program-wide counter; a copy (Clone) keeps the id, so an id names the same place in every copy of a
// message. Descriptors are used from one thread at a time.
class CDescriptor {
 public:
  virtual ~CDescriptor() = default;

  virtual void Reset() {}
  virtual void Show(CDescriptorDisplay& display) { display.ShowNotConfigurable(); }
  virtual void ShowSpecial(CDescriptorDisplay&) {}
  virtual void PushValue(CDescriptorDataSource&) const {}
  virtual void PullValue(CDescriptorDataSource&) {}
  virtual void Encode(CDescriptorBitImage&) const {}
  virtual void Decode(CDescriptorBitImage& image);
  virtual void SetMissing() {}
  virtual std::int32_t GetFXY() const = 0;
  virtual DescriptorId GetId() const { return id_; }
  virtual std::int32_t GetF() const { return -1; }
  virtual std::int32_t GetX() const { return -1; }
  virtual std::int32_t GetY() const { return -1; }
  virtual std::int32_t GetWidth() const { return 0; }
  virtual std::string GetValueText() const { return {}; }
  virtual std::string GetName() const { return {}; }
  virtual std::string GetUnits() const { return {}; }
  virtual CDescriptorPtr Clone() const = 0;
  virtual bool IsMissing() const { return false; }
  virtual bool IsEditable() const { return false; }
  virtual bool IsConfigurable() const { return false; }
  virtual bool HasSpecialDisplay() const { return false; }
  virtual bool IsSequence() const { return false; }
  virtual void WriteInfo(std::ostream& out, CDescriptorBitImage& scratch, std::uint32_t& level) const;
  virtual CDescriptorGroup* GetChildren() { return nullptr; }
  virtual const CDescriptorGroup* GetChildrenConst() const { return nullptr; }
  virtual std::int32_t GetChildCount() const;
  virtual CDescriptorPtr FindChildById(DescriptorId id);
  virtual CDescriptorConstPtr FindChildByIdConst(DescriptorId id) const;
  virtual CDescriptorPtr GetChildAt(std::uint32_t position);
  virtual CDescriptorConstPtr GetChildAtConst(std::uint32_t position) const;
  virtual CDescriptorGroup* GetSecondaryChildren() { return nullptr; }
  virtual const CDescriptorGroup* GetSecondaryChildrenConst() const { return nullptr; }

 protected:
  // Inline: a message makes thousands of descriptors.
  CDescriptor() : id_(++counter_) {}
  // Copies keep the serial id and do not count.
  CDescriptor(const CDescriptor&) = default;
  CDescriptor& operator=(const CDescriptor&) = default;

 private:
  // Descriptors are built on one thread at a time; the counter is never reset.
  static inline DescriptorId counter_ = 0;
  DescriptorId id_;
};

// Ordered collection of shared descriptors with the filtered lists of editable and configurable members,
// taken once when a member is added. Copying clones every member (same ids). The lists are arrays, not linked
// lists: a profile's group holds thousands of points, a node each was a heap block per point and a walk per
// GetAt.
class CDescriptorGroup {
 public:
  using List = std::vector<CDescriptorPtr>;

  CDescriptorGroup() = default;
  CDescriptorGroup(const CDescriptorGroup& other);
  CDescriptorGroup& operator=(const CDescriptorGroup& other) { return Assign(other); }
  ~CDescriptorGroup() {
    if (!all_.empty()) Clear();
  }

  CDescriptorGroup& Assign(const CDescriptorGroup& other);
  void Clear();
  void AddAll(const CDescriptorGroup& other);
  CDescriptorPtr Add(CDescriptorPtr descriptor);
  CDescriptorPtr FindByFXY(std::int32_t fxy) const;
  // One form serves plain and const groups alike: members are shared, so a lookup in a const group may hand
  // out a member that the caller changes, as GetAt does.
  CDescriptorPtr FindById(DescriptorId id) const;
  std::int32_t IndexOfId(DescriptorId id) const;
  std::uint32_t GetCount() const { return static_cast<std::uint32_t>(all_.size()); }
  CDescriptorPtr GetAt(std::uint32_t position) const { return At(all_, position); }
  std::uint32_t GetEditableCount() const { return static_cast<std::uint32_t>(editable_.size()); }
  CDescriptorPtr GetEditableAt(std::uint32_t position) const { return At(editable_, position); }
  std::uint32_t GetConfigurableCount() const { return static_cast<std::uint32_t>(configurable_.size()); }
  CDescriptorPtr GetConfigurableAt(std::uint32_t position) const { return At(configurable_, position); }

  List::iterator begin() { return all_.begin(); }
  List::iterator end() { return all_.end(); }
  List::const_iterator begin() const { return all_.begin(); }
  List::const_iterator end() const { return all_.end(); }

 private:
  static CDescriptorPtr At(const List& list, std::uint32_t position);

  List all_;
  List editable_;
  List configurable_;
};

// Function objects that apply one operation to each member of a group in list order.
struct CDescriptorReleaseFunctor {
  void operator()(CDescriptorPtr& d) const { d.reset(); }
};
struct CDescriptorResetFunctor {
  void operator()(const CDescriptorPtr& d) const { d->Reset(); }
};
struct CDescriptorFXYEqualsFunctor {
  std::int32_t fxy;
  bool operator()(const CDescriptorPtr& d) const { return d->GetFXY() == fxy; }
};
struct CDescriptorIdEqualsFunctor {
  DescriptorId id;
  bool operator()(const CDescriptorPtr& d) const { return d->GetId() == id; }
};
struct CDescriptorAddCloneFunctor {
  CDescriptorGroup& target;
  void operator()(const CDescriptorPtr& d) const { target.Add(d->Clone()); }
};
struct CDescriptorPullValueFunctor {
  CDescriptorDataSource& source;
  void operator()(const CDescriptorPtr& d) const { d->PullValue(source); }
};
struct CDescriptorPushValueFunctor {
  CDescriptorDataSource& source;
  void operator()(const CDescriptorPtr& d) const { d->PushValue(source); }
};
struct CDescriptorEncodeFunctor {
  CDescriptorBitImage& image;
  void operator()(const CDescriptorPtr& d) const { d->Encode(image); }
};
struct CDescriptorDecodeFunctor {
  CDescriptorBitImage& image;
  void operator()(const CDescriptorPtr& d) const { d->Decode(image); }
};
// Keeps its own copy of the level: a member that lowers it to 10 leaves the caller's level alone.
class CDescriptorWriteInfoFunctor {
 public:
  CDescriptorWriteInfoFunctor(std::ostream& out, CDescriptorBitImage& scratch, std::uint32_t& level)
      : level_(level), out_(out), scratch_(scratch) {}
  void operator()(const CDescriptorPtr& d) { d->WriteInfo(out_, scratch_, level_); }

 private:
  std::uint32_t level_;
  std::ostream& out_;
  CDescriptorBitImage& scratch_;
};

// A run of reserved bits in a message section (zeros unless the ones flag is set).
class CReservedDescriptor : public CDescriptor {
 public:
  CReservedDescriptor(std::int32_t bits, bool ones) : bits_(bits < 0 ? 0 : bits), ones_(ones) {}
  void Encode(CDescriptorBitImage& image) const override;
  std::int32_t GetFXY() const override { return NonTableFXY(0); }
  std::int32_t GetWidth() const override { return bits_; }
  std::string GetValueText() const override { return {}; }
  std::string GetName() const override { return "Reserved"; }
  std::string GetUnits() const override { return "(none)"; }
  CDescriptorPtr Clone() const override { return std::make_shared<CReservedDescriptor>(*this); }
  bool IsEditable() const override { return false; }
  bool IsConfigurable() const override { return false; }

 private:
  std::int32_t bits_;
  bool ones_;
};

// The replication operator F = 1 as a marker: it writes no bits; the sequence that holds it replicates.
class CReplicationDescriptor : public CDescriptor {
 public:
  CReplicationDescriptor(std::int32_t x, std::int32_t y) : x_(x), y_(y) {}
  void Encode(CDescriptorBitImage&) const override {}
  std::int32_t GetFXY() const override { return 1; }
  std::int32_t GetF() const override { return 1; }
  std::int32_t GetX() const override { return x_; }
  std::int32_t GetY() const override { return y_; }
  std::int32_t GetWidth() const override { return 0; }
  std::string GetValueText() const override { return {}; }
  std::string GetName() const override { return "Replication"; }
  std::string GetUnits() const override { return "(none)"; }
  CDescriptorPtr Clone() const override { return std::make_shared<CReplicationDescriptor>(*this); }
  bool IsEditable() const override { return false; }
  bool IsConfigurable() const override { return false; }

 private:
  std::int32_t x_;
  std::int32_t y_;
};
