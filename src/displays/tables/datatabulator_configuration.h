#pragma once
#include <istream>
#include <list>
#include <memory>
#include <ostream>
#include <string>

#include "dataset/data_set_of_artifacts.h"
#include "displays/tables/datatabulator_columnconfiguration.h"
#include "displays/tables/datatabulator_rowhandler.h"
#include "foundation/font.h"

class CDataSetManager;
class CDisplayContainerView;
class CSystemElement;
class CDataTabulatorConfiguration;
class CDataTabulatorDisplay;
class CDisplayViewFrame;
class CDisplay;

// What a data table asks of the application: the data it may show, the row handlers it offers, the one a new
// table starts with and the frame its window lists the drops in.
class CDataTabulatorFactory {
 public:
  virtual ~CDataTabulatorFactory() = default;
  virtual void GetDataColumnArtifacts(CSetOfDataArtifacts& set) = 0;
  virtual void GetBasisColumnArtifacts(CSetOfDataArtifacts& set) = 0;
  virtual void GetRowHandlers(std::list<std::shared_ptr<CRowHandler>>& handlers) = 0;
  virtual int GetDefaultRowHandlerTypeId() = 0;
  virtual CDisplayContainerView* CreateContainerFrame(CSystemElement& display, CDataSetManager& manager) = 0;
};

// The screens of the data tables as the core sees them; pelagon_ui registers its implementation.
class CDataTabulatorScreens {
 public:
  virtual ~CDataTabulatorScreens() = default;
  virtual CDisplayViewFrame* CreateTableFrame(CDataTabulatorDisplay& display, CDataSetManager& manager) = 0;
  // The window of tables and graphs: the view above the list of probe drops.
  virtual CDisplayContainerView* CreateDropContainerFrame(CDisplay& display, CDataSetManager& manager) = 0;
  // Each dialog edits a working copy and answers whether the operator accepted it.
  virtual bool ConfigureTable(CDataTabulatorConfiguration& configuration) = 0;
  virtual bool ConfigureIntervals(CRowHandlerForSpecificIntervals& handler) = 0;
  virtual bool ConfigureLevels(CRowHandlerForUserDefinedIntervals& handler) = 0;
};

CDataTabulatorScreens* SetDataTabulatorScreens(CDataTabulatorScreens* screens);
CDataTabulatorScreens* GetDataTabulatorScreens();

// A forward walk over a set of data elements: the position and the set's end, taken when it is made. The set
// must not change while it is walked.
class CDataArtifactsIterator {
 public:
  explicit CDataArtifactsIterator(const CSetOfDataArtifacts& set) : position(set.Begin()), end(set.End()) {}
  bool IsAtEnd() const { return position == end; }
  void Next() { ++position; }
  const CDataArtifacts* Current() const { return position->get(); }

 private:
  CSetOfDataArtifacts::List::const_iterator position;
  CSetOfDataArtifacts::List::const_iterator end;
};

// A forward walk over data column configurations in display order; the list must not change meanwhile.
class CDataColumnIterator {
 public:
  explicit CDataColumnIterator(const std::list<CTabulatorColumnConfiguration>& columns)
      : position(columns.begin()), end(columns.end()) {}
  bool IsAtEnd() const { return position == end; }
  void Next() { ++position; }
  const CTabulatorColumnConfiguration& Current() const { return *position; }

 private:
  std::list<CTabulatorColumnConfiguration>::const_iterator position;
  std::list<CTabulatorColumnConfiguration>::const_iterator end;
};

// Everything that decides what a data table shows: font, basis column, data columns in display order, the
// offered row handlers and the current one, and the data offered for the basis and the data columns.
class CDataTabulatorConfiguration {
 public:
  using ColumnList = std::list<CTabulatorColumnConfiguration>;
  using HandlerList = std::list<std::shared_ptr<CRowHandler>>;

  explicit CDataTabulatorConfiguration(CDataTabulatorFactory* factory);
  CDataTabulatorConfiguration(const CDataTabulatorConfiguration& other);
  CDataTabulatorConfiguration& operator=(const CDataTabulatorConfiguration& other);
  ~CDataTabulatorConfiguration();

  void WriteTo(std::ostream& stream) const;
  void ReadFrom(std::istream& stream);
  bool Configure();

  // ---- Data columns, by data id
  void AddDataColumn(int dataId, int afterDataId);
  void RemoveDataColumn(int dataId);
  void MoveDataColumnUp(int dataId);
  void MoveDataColumnDown(int dataId);
  void ClearDataColumns() { dataColumns.clear(); }
  bool HasDataColumn(int dataId) const { return FindColumn(dataId) != nullptr; }
  int GetDataColumnIndex(int dataId) const;
  int GetColumnCount() const { return static_cast<int>(dataColumns.size()) + 1; }
  CDataColumnIterator GetDataColumns() const { return CDataColumnIterator(dataColumns); }

  void GetDataColumnFormatters(int dataId, CDataArtifacts::FormatterList& list) const;
  void GetDataColumnConversions(int dataId, CDataArtifacts::ConversionList& list) const;
  int GetDataColumnFormatterId(int dataId) const;
  int GetDataColumnConversionId(int dataId) const;
  int GetDataColumnWidth(int dataId) const;
  std::string GetDataColumnMissingText(int dataId) const;
  std::string GetDataColumnHeader(int dataId) const;
  void SetDataColumnFormatter(int dataId, int formatId);
  void SetDataColumnConversion(int dataId, int conversionId);
  void SetDataColumnWidth(int dataId, unsigned width);
  void SetDataColumnMissingText(int dataId, const std::string& text);
  void SetDataColumnHeader(int dataId, const std::string& text);

  // ---- Basis column
  const CTabulatorColumnConfiguration& GetBasisColumn() const { return basisColumn; }
  int GetBasisDataId() const { return basisColumn.GetDataId(); }
  int GetBasisFormatterId() const { return basisColumn.GetFormatId(); }
  int GetBasisConversionId() const { return basisColumn.GetConversionId(); }
  int GetBasisColumnWidth() const { return basisColumn.GetWidth(); }
  void GetBasisFormatters(CDataArtifacts::FormatterList& list) const { basisColumn.GetFormatters(list); }
  void GetBasisConversions(CDataArtifacts::ConversionList& list) const { basisColumn.GetConversions(list); }
  std::string GetBasisMissingText() const { return basisColumn.GetMissingText(); }
  std::string GetBasisHeader() const { return basisColumn.GetHeader(); }
  void SetBasisColumn(int dataId);
  void SetBasisFormatter(int formatId);
  void SetBasisConversion(int conversionId);
  void SetBasisColumnWidth(unsigned width) { basisColumn.SetWidth(width); }
  void SetBasisMissingText(const std::string& text) { basisColumn.SetMissingText(text); }
  void SetBasisHeader(const std::string& text) { basisColumn.SetHeader(text); }

  // ---- Row handlers
  // The current one; a new "Nothing" handler (another on each call) when none is current.
  std::shared_ptr<CRowHandler> GetRowHandler() const;
  std::shared_ptr<CRowHandler> SetRowHandler(int typeId);
  std::shared_ptr<CRowHandler> FindRowHandler(int typeId) const;
  std::shared_ptr<CRowHandler> ConfigureRowHandler();
  const HandlerList& GetRowHandlers() const { return rowHandlers; }
  HandlerList::const_iterator GetRowHandlersBegin() const { return rowHandlers.begin(); }
  HandlerList::const_iterator GetRowHandlersEnd() const { return rowHandlers.end(); }

  // ---- Offered data and font
  CDataArtifactsIterator GetDataArtifacts() const { return CDataArtifactsIterator(dataArtifacts); }
  CDataArtifactsIterator GetBasisArtifacts() const { return CDataArtifactsIterator(basisArtifacts); }
  CFont& GetFont() { return font; }
  const CFont& GetFont() const { return font; }

 private:
  CTabulatorColumnConfiguration* FindColumn(int dataId);
  const CTabulatorColumnConfiguration* FindColumn(int dataId) const;
  ColumnList::iterator FindColumnPosition(int dataId);
  void TellRowHandler();
  void CopyRowHandlers(const CDataTabulatorConfiguration& other);

  CFont font;
  CTabulatorColumnConfiguration basisColumn;
  ColumnList dataColumns;
  std::shared_ptr<CRowHandler> rowHandler;
  HandlerList rowHandlers;
  CDataTabulatorFactory* factory;
  CSetOfDataArtifacts dataArtifacts;
  CSetOfDataArtifacts basisArtifacts;
};
