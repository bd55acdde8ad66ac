#pragma once
#include <istream>
#include <list>
#include <memory>
#include <ostream>
#include <string>

#include "dataset/artifacts_interface.h"
#include "dataset/data_wrapper.h"
#include "units/data_conversion.h"

class CDataSet;
class CDataWrapper;
class CDataArtifacts;
class CDataConversion;
class CDataTabulatorConfiguration;

// What a row handler answers where it has no number; compared literally.
inline constexpr double RowHandlerInvalidValue = -9999999.0;

// Chooses the rows of a table: for each row its basis value and the record key at which the data columns
// look their values up.
class CRowHandler {
 public:
  virtual ~CRowHandler() = default;
  virtual int GetTypeId() const = 0;
  virtual std::string GetName() const = 0;
  virtual std::string GetTag() const = 0;
  virtual void UpdateBasisColumn(const CDataTabulatorConfiguration& configuration) = 0;
  virtual void ReadFrom(std::istream& stream) = 0;
  virtual void WriteTo(std::ostream& stream) const = 0;
  virtual void SetDataSet(CDataSet* dataSet) = 0;
  virtual bool Configure() = 0;
  virtual bool IsConfigurable() const = 0;
  virtual int GetRowCount() const = 0;
  virtual double GetRowKey(unsigned row) const = 0;
  virtual double GetBasisValue(unsigned row) const = 0;
  virtual std::shared_ptr<CRowHandler> Clone() const = 0;
};

class CRowHandlerForNothing : public CRowHandler {
 public:
  int GetTypeId() const override { return 0; }
  std::string GetName() const override { return "Nothing"; }
  std::string GetTag() const override { return "DTRHNOTHIN"; }
  void UpdateBasisColumn(const CDataTabulatorConfiguration&) override {}
  void ReadFrom(std::istream&) override {}
  void WriteTo(std::ostream&) const override {}
  void SetDataSet(CDataSet*) override {}
  bool Configure() override { return false; }
  bool IsConfigurable() const override { return false; }
  int GetRowCount() const override { return 0; }
  double GetRowKey(unsigned) const override { return RowHandlerInvalidValue; }
  double GetBasisValue(unsigned) const override { return RowHandlerInvalidValue; }
  std::shared_ptr<CRowHandler> Clone() const override { return std::make_shared<CRowHandlerForNothing>(); }
};

// One row per record of the data set, in the data set's order.
class CRowHandlerForAllRecords : public CRowHandler {
 public:
  static int RowHandlerTypeId() { return 1; }
  CRowHandlerForAllRecords() = default;
  CRowHandlerForAllRecords(const CRowHandlerForAllRecords& other);
  ~CRowHandlerForAllRecords() override;

  int GetTypeId() const override { return RowHandlerTypeId(); }
  std::string GetName() const override { return "All Records"; }
  std::string GetTag() const override { return "DTRHALLREC"; }
  void UpdateBasisColumn(const CDataTabulatorConfiguration& configuration) override;
  void ReadFrom(std::istream& stream) override;
  void WriteTo(std::ostream& stream) const override;
  void SetDataSet(CDataSet* dataSet) override;
  bool Configure() override { return false; }
  bool IsConfigurable() const override { return false; }
  int GetRowCount() const override;
  double GetRowKey(unsigned row) const override;
  double GetBasisValue(unsigned row) const override;
  std::shared_ptr<CRowHandler> Clone() const override;

  unsigned GetBasisDataId() const { return basisDataId; }

 private:
  unsigned basisDataId = 0;
  std::unique_ptr<CDataWrapper> wrapper;
};

// Not a kind of its own: it stands for the members and operations that Specific Intervals and User Defined
// Levels each have alike (basis element, unit, wrapper, key by matching a basis value), written once so the
// two kinds cannot answer these apart; OnBasisChanged is where Specific Intervals recomputes its rows.
class CRowHandlerWithBasis : public CRowHandler {
 public:
  CRowHandlerWithBasis() = default;
  CRowHandlerWithBasis(const CRowHandlerWithBasis& other);
  ~CRowHandlerWithBasis() override;

  void UpdateBasisColumn(const CDataTabulatorConfiguration& configuration) override;
  void SetDataSet(CDataSet* dataSet) override;
  bool IsConfigurable() const override { return true; }
  double GetRowKey(unsigned row) const override;

  const CDataArtifacts* GetBasisArtifacts() const { return basis.get(); }
  std::shared_ptr<CDataConversion> GetBasisConversion() const { return conversion; }

 protected:
  virtual void OnBasisChanged() {}
  std::unique_ptr<CDataWrapper> wrapper;
  std::unique_ptr<CDataArtifacts> basis;
  std::shared_ptr<CDataConversion> conversion;
};

// One row per whole multiple of an interval of the basis column within the basis range.
class CRowHandlerForSpecificIntervals : public CRowHandlerWithBasis {
 public:
  // The most intervals a range may be divided into (a table of at most this many rows plus one).
  static constexpr double MaxIntervals = 100000.0;

  CRowHandlerForSpecificIntervals() = default;
  CRowHandlerForSpecificIntervals(const CRowHandlerForSpecificIntervals& other) = default;

  int GetTypeId() const override { return 3; }
  std::string GetName() const override { return "Specific Intervals"; }
  std::string GetTag() const override { return "DTRHSPCINT"; }
  void ReadFrom(std::istream& stream) override;
  void WriteTo(std::ostream& stream) const override;
  bool Configure() override;
  int GetRowCount() const override { return rowCount; }
  double GetBasisValue(unsigned row) const override;
  std::shared_ptr<CRowHandler> Clone() const override;

  // Computes the rows for the interval (base unit). A refused interval (not above 0, or more than
  // MaxIntervals over the range) leaves no rows and keeps the interval in use. WhyRefused says why.
  void SetInterval(double value);
  double GetInterval() const { return interval; }
  // Why an interval (base unit) would be refused over the current range; empty when it is accepted.
  std::string WhyRefused(double value) const;

 private:
  void OnBasisChanged() override { SetInterval(interval); }
  void GetRange(double& minimum, double& maximum) const;

  double interval = RowHandlerInvalidValue;
  int rowCount = 0;
  double first = 0.0;
};

// One row per level the operator lists, ascending and without repeats.
class CRowHandlerForUserDefinedIntervals : public CRowHandlerWithBasis {
 public:
  CRowHandlerForUserDefinedIntervals() = default;
  CRowHandlerForUserDefinedIntervals(const CRowHandlerForUserDefinedIntervals& other) = default;

  int GetTypeId() const override { return 4; }
  std::string GetName() const override { return "User Defined Levels"; }
  std::string GetTag() const override { return "DTRHUDFLVL"; }
  void ReadFrom(std::istream& stream) override;
  void WriteTo(std::ostream& stream) const override;
  bool Configure() override;
  int GetRowCount() const override { return static_cast<int>(levels.size()); }
  double GetBasisValue(unsigned row) const override;
  std::shared_ptr<CRowHandler> Clone() const override;

  std::list<double>& GetLevels() { return levels; }
  // Sorts ascending and drops repeats.
  void NormaliseLevels();

 private:
  std::list<double> levels;
};
