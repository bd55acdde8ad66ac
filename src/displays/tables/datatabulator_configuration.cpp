/*
 * Keeps all settings of a table: the basis column, the ordered data columns, the font and a set of
 * row handlers of which one is chosen. The factory supplies the handlers and the data elements on
 * offer, and columns are addressed by data id, which occurs once among the data columns. Changes
 * to the basis column are passed on to the chosen row handler, so the two stay in step. Storing
 * writes nested records; reading collects them first and brings the handlers up to date
 * afterwards. The dialogs are reached through one global pointer that may be null.
 */
#include "displays/tables/datatabulator_configuration.h"

#include <sstream>

#include "foundation/met_file_io.h"

namespace {

// Not owned: whoever sets it keeps the object alive as long as it is set.
CDataTabulatorScreens* g_tabulatorScreens = nullptr;

// One stored column record: its six values, then AddColumn once.
class CColumnReader {
 public:
  void ReadFrom(std::istream& stream) {
    // Fresh for each record, because one reader object serves all data column records; a value
    // missing from one record thus cannot be carried over from the record before. The "not set"
    // mark stays where nothing is read.
    unsigned dataId = TabulatorNotSet, formatId = TabulatorNotSet, conversionId = TabulatorNotSet,
             width = TabulatorNotSet;
    std::string missingText, header;
    MetFileIO::CFileReader reader;
    reader.AddElement<unsigned>("TBLTR_DATA", &dataId);
    reader.AddElement<unsigned>("TBLTR_FRMT", &formatId);
    reader.AddElement<unsigned>("TBLTR_CNVN", &conversionId);
    reader.AddElement<unsigned>("TBLTR_COLW", &width);
    reader.AddElement<std::string>("TBLTR_ISTR", &missingText);
    reader.AddElement<std::string>("TBLTR_CHDR", &header);
    reader.Read(stream);
    AddColumn(static_cast<int>(dataId), static_cast<int>(formatId), static_cast<int>(conversionId),
              static_cast<int>(width), missingText, header);
  }

 protected:
  // Readers live on the stack of ReadFrom and are never deleted through this class.
  ~CColumnReader() = default;
  virtual void AddColumn(int dataId, int formatId, int conversionId, int width, std::string missingText,
                         std::string header) = 0;
};

// Fills the one existing basis column in place. A record whose element is not on offer leaves that
// column as it was.
class CColumnReaderBasis final : public CColumnReader {
 public:
  CColumnReaderBasis(CTabulatorColumnConfiguration* column, const CSetOfDataArtifacts* offered)
      : column(column), offered(offered) {}

 private:
  void AddColumn(int dataId, int formatId, int conversionId, int width, std::string missingText,
                 std::string header) override {
    const CDataArtifacts* element = offered->FindByDataId(dataId);
    if (!element) return;
    // Has to come first: it resets format, unit and header, and SetConversionId needs the element
    // to search its units. Empty texts and an unset width then simply leave the defaults in force.
    column->SetDataArtifacts(element);
    column->SetFormatId(formatId);
    column->SetConversionId(conversionId);
    column->SetMissingText(missingText);
    column->SetHeader(header);
    column->SetWidth(static_cast<unsigned>(width));
  }
  CTabulatorColumnConfiguration* column;
  const CSetOfDataArtifacts* offered;
};

// Appends one column per record, so the order of the records becomes the order of the columns.
// Records with an element not on offer are dropped.
class CColumnReaderNonBasis final : public CColumnReader {
 public:
  CColumnReaderNonBasis(CDataTabulatorConfiguration::ColumnList* columns, const CSetOfDataArtifacts* offered)
      : columns(columns), offered(offered) {}

 private:
  void AddColumn(int dataId, int formatId, int conversionId, int width, std::string missingText,
                 std::string header) override {
    const CDataArtifacts* element = offered->FindByDataId(dataId);
    if (!element) return;
    // Keeps data ids unique, which the searches by id rely on. The column already in the list
    // wins, whether it came from an earlier record or was there before the read.
    for (const auto& column : *columns)
      if (column.HasDataId(dataId)) return;
    CTabulatorColumnConfiguration column(element);
    column.SetFormatId(formatId);
    column.SetConversionId(conversionId);
    column.SetMissingText(missingText);
    column.SetHeader(header);
    column.SetWidth(static_cast<unsigned>(width));
    columns->push_back(column);
  }
  CDataTabulatorConfiguration::ColumnList* columns;
  const CSetOfDataArtifacts* offered;
};

// A row handler as a nested record: each reads and writes its own records.
struct HandlerRecord {
  CRowHandler* handler;
  void ReadFrom(std::istream& stream) { handler->ReadFrom(stream); }
  void WriteTo(std::ostream& stream) const { handler->WriteTo(stream); }
};

}  // namespace

// Returns the former pointer so that a caller can put it back later.
CDataTabulatorScreens* SetDataTabulatorScreens(CDataTabulatorScreens* screens) {
  CDataTabulatorScreens* previous = g_tabulatorScreens;
  g_tabulatorScreens = screens;
  return previous;
}

CDataTabulatorScreens* GetDataTabulatorScreens() { return g_tabulatorScreens; }

// The offered elements and the handlers must be in place before the loop, since the handlers
// receive this configuration, and before SetRowHandler, which searches the handler list. The
// default handler is updated a second time there and so has the last turn. Without a factory
// everything stays empty and no handler is chosen.
CDataTabulatorConfiguration::CDataTabulatorConfiguration(CDataTabulatorFactory* factory) : factory(factory) {
  if (!factory) return;
  factory->GetDataColumnArtifacts(dataArtifacts);
  factory->GetBasisColumnArtifacts(basisArtifacts);
  factory->GetRowHandlers(rowHandlers);
  for (const auto& handler : rowHandlers) handler->UpdateBasisColumn(*this);
  SetRowHandler(factory->GetDefaultRowHandlerTypeId());
}

// The handlers are copied in the body, after the columns, because choosing one hands it this
// configuration with its basis column.
CDataTabulatorConfiguration::CDataTabulatorConfiguration(const CDataTabulatorConfiguration& other)
    : font(other.font),
      basisColumn(other.basisColumn),
      dataColumns(other.dataColumns),
      factory(other.factory),
      dataArtifacts(other.dataArtifacts),
      basisArtifacts(other.basisArtifacts) {
  CopyRowHandlers(other);
}

CDataTabulatorConfiguration& CDataTabulatorConfiguration::operator=(const CDataTabulatorConfiguration& other) {
  // Needed for more than speed: on self-assignment the clear below would empty the very list that
  // is to be copied.
  if (this == &other) return *this;
  basisColumn = other.basisColumn;
  dataColumns = other.dataColumns;
  font = other.font;
  // Factory and offered elements stay those of this object; the assignment replaces settings and
  // handlers.
  rowHandlers.clear();
  CopyRowHandlers(other);
  return *this;
}

CDataTabulatorConfiguration::~CDataTabulatorConfiguration() = default;

// Clones each handler, so that two configurations never edit the same one. The choice is carried
// over by type id, because the other side's pointer refers to its own handler and not to the
// clone.
void CDataTabulatorConfiguration::CopyRowHandlers(const CDataTabulatorConfiguration& other) {
  for (const auto& handler : other.rowHandlers) rowHandlers.push_back(handler->Clone());
  SetRowHandler(other.GetRowHandler()->GetTypeId());
}

bool CDataTabulatorConfiguration::Configure() {
  CDataTabulatorScreens* screens = GetDataTabulatorScreens();
  // Without screens installed this answers false, the same as an edit that was not accepted.
  return screens && screens->ConfigureTable(*this);
}

// ---- Settings

void CDataTabulatorConfiguration::WriteTo(std::ostream& stream) const {
  MetFileIO::WriteElementInformation(stream, basisColumn, "TBLTR_BCOL");
  for (const auto& column : dataColumns) MetFileIO::WriteElementInformation(stream, column, "TBLTR_DCOL");
  MetFileIO::WriteElementInformation(stream, font, CFont::GetElementKey());
  // Stores every handler and not just the chosen one, so the settings of the others survive a
  // change of handler. The choice itself follows as a type id.
  for (const auto& handler : rowHandlers)
    MetFileIO::WriteElementInformation(stream, HandlerRecord{handler.get()}, handler->GetTag());
  if (rowHandler)
    MetFileIO::WriteElement<unsigned>(stream, static_cast<unsigned>(rowHandler->GetTypeId()), "TBLTR_HNDL");
}

void CDataTabulatorConfiguration::ReadFrom(std::istream& stream) {
  // The starting value stands when the stream holds no choice of handler; it is the factory's
  // default, or 0 without a factory.
  unsigned typeId = factory ? static_cast<unsigned>(factory->GetDefaultRowHandlerTypeId()) : 0;
  CColumnReaderBasis basisReader(&basisColumn, &basisArtifacts);
  CColumnReaderNonBasis dataReader(&dataColumns, &dataArtifacts);
  // A list, because the reader receives the address of each entry: a vector could move its entries
  // while growing and leave those addresses dangling. It is declared before the reader and so is
  // destroyed after it.
  std::list<HandlerRecord> handlerRecords;
  MetFileIO::CFileReader reader;
  reader.AddElement<unsigned>("TBLTR_HNDL", &typeId);
  reader.AddElement(std::make_unique<MetFileIO::CFileElementInformation<CColumnReaderBasis>>("TBLTR_BCOL", &basisReader));
  reader.AddElement(
      std::make_unique<MetFileIO::CFileElementInformation<CColumnReaderNonBasis>>("TBLTR_DCOL", &dataReader));
  reader.AddElement(std::make_unique<MetFileIO::CFileElementInformation<CFont>>(CFont::GetElementKey(), &font));
  for (const auto& handler : rowHandlers) {
    handlerRecords.push_back(HandlerRecord{handler.get()});
    reader.AddElement(
        std::make_unique<MetFileIO::CFileElementInformation<HandlerRecord>>(handler->GetTag(), &handlerRecords.back()));
  }
  reader.Read(stream);
  // Waits for the whole read, so that the handlers see the final basis column wherever its record
  // stood. The choice comes last; a type id that matches no handler keeps the present one.
  for (const auto& handler : rowHandlers) handler->UpdateBasisColumn(*this);
  SetRowHandler(static_cast<int>(typeId));
}

// ---- Data columns

CTabulatorColumnConfiguration* CDataTabulatorConfiguration::FindColumn(int dataId) {
  for (auto& column : dataColumns)
    if (column.HasDataId(dataId)) return &column;
  return nullptr;
}

const CTabulatorColumnConfiguration* CDataTabulatorConfiguration::FindColumn(int dataId) const {
  for (const auto& column : dataColumns)
    if (column.HasDataId(dataId)) return &column;
  return nullptr;
}

CDataTabulatorConfiguration::ColumnList::iterator CDataTabulatorConfiguration::FindColumnPosition(int dataId) {
  for (auto it = dataColumns.begin(); it != dataColumns.end(); ++it)
    if (it->HasDataId(dataId)) return it;
  return dataColumns.end();
}

// Ignores an element not on offer or already shown. With columns 3, 5, 7, adding 9 after 5 gives
// 3, 5, 9, 7; if the column to follow is not found, the new one goes to the end.
void CDataTabulatorConfiguration::AddDataColumn(int dataId, int afterDataId) {
  const CDataArtifacts* element = dataArtifacts.FindByDataId(dataId);
  if (!element || HasDataColumn(dataId)) return;
  auto after = FindColumnPosition(afterDataId);
  if (after == dataColumns.end())
    dataColumns.emplace_back(element);
  else
    dataColumns.emplace(std::next(after), element);
}

void CDataTabulatorConfiguration::RemoveDataColumn(int dataId) {
  auto it = FindColumnPosition(dataId);
  if (it != dataColumns.end()) dataColumns.erase(it);
}

// For A, B, C, moving C up notes the position of B, erases C and inserts the copy before B, giving
// A, C, B. The first column and an unknown id are left alone.
void CDataTabulatorConfiguration::MoveDataColumnUp(int dataId) {
  auto it = FindColumnPosition(dataId);
  if (it == dataColumns.end() || it == dataColumns.begin()) return;
  CTabulatorColumnConfiguration copy = *it;
  auto before = std::prev(it);
  dataColumns.erase(it);
  dataColumns.insert(before, copy);
}

void CDataTabulatorConfiguration::MoveDataColumnDown(int dataId) {
  auto it = FindColumnPosition(dataId);
  if (it == dataColumns.end() || std::next(it) == dataColumns.end()) return;
  CTabulatorColumnConfiguration copy = *it;
  // Two steps on, because insert places the copy in front of the given position: moving A down in
  // A, B, C inserts it before C and gives B, A, C. For the last but one column this is the end.
  // The position must outlive the erase, as it does in a std::list.
  auto after = std::next(std::next(it));
  dataColumns.erase(it);
  dataColumns.insert(after, copy);
}

int CDataTabulatorConfiguration::GetDataColumnIndex(int dataId) const {
  int index = 0;
  for (const auto& column : dataColumns) {
    if (column.HasDataId(dataId)) return index;
    ++index;
  }
  return TabulatorNotSet;
}

// The access by data id, from here to SetDataColumnHeader, tolerates an id that is not shown:
// lists stay untouched, numbers read as TabulatorNotSet, texts are empty and setters do nothing.
void CDataTabulatorConfiguration::GetDataColumnFormatters(int dataId, CDataArtifacts::FormatterList& list) const {
  if (auto* c = FindColumn(dataId)) c->GetFormatters(list);
}
void CDataTabulatorConfiguration::GetDataColumnConversions(int dataId, CDataArtifacts::ConversionList& list) const {
  if (auto* c = FindColumn(dataId)) c->GetConversions(list);
}
int CDataTabulatorConfiguration::GetDataColumnFormatterId(int dataId) const {
  auto* c = FindColumn(dataId);
  return c ? c->GetFormatId() : TabulatorNotSet;
}
int CDataTabulatorConfiguration::GetDataColumnConversionId(int dataId) const {
  auto* c = FindColumn(dataId);
  return c ? c->GetConversionId() : TabulatorNotSet;
}
int CDataTabulatorConfiguration::GetDataColumnWidth(int dataId) const {
  auto* c = FindColumn(dataId);
  return c ? c->GetWidth() : TabulatorNotSet;
}
std::string CDataTabulatorConfiguration::GetDataColumnMissingText(int dataId) const {
  auto* c = FindColumn(dataId);
  return c ? c->GetMissingText() : "";
}
std::string CDataTabulatorConfiguration::GetDataColumnHeader(int dataId) const {
  auto* c = FindColumn(dataId);
  return c ? c->GetHeader() : "";
}
void CDataTabulatorConfiguration::SetDataColumnFormatter(int dataId, int formatId) {
  if (auto* c = FindColumn(dataId)) c->SetFormatId(formatId);
}
void CDataTabulatorConfiguration::SetDataColumnConversion(int dataId, int conversionId) {
  if (auto* c = FindColumn(dataId)) c->SetConversionId(conversionId);
}
void CDataTabulatorConfiguration::SetDataColumnWidth(int dataId, unsigned width) {
  if (auto* c = FindColumn(dataId)) c->SetWidth(width);
}
void CDataTabulatorConfiguration::SetDataColumnMissingText(int dataId, const std::string& text) {
  if (auto* c = FindColumn(dataId)) c->SetMissingText(text);
}
void CDataTabulatorConfiguration::SetDataColumnHeader(int dataId, const std::string& text) {
  if (auto* c = FindColumn(dataId)) c->SetHeader(text);
}

// ---- Basis column

void CDataTabulatorConfiguration::TellRowHandler() {
  if (rowHandler) rowHandler->UpdateBasisColumn(*this);
}

void CDataTabulatorConfiguration::SetBasisColumn(int dataId) {
  const CDataArtifacts* element = dataArtifacts.FindByDataId(dataId);
  if (!element) return;
  basisColumn.SetDataArtifacts(element);
  TellRowHandler();
}

void CDataTabulatorConfiguration::SetBasisFormatter(int formatId) {
  basisColumn.SetFormatId(formatId);
  TellRowHandler();
}

void CDataTabulatorConfiguration::SetBasisConversion(int conversionId) {
  basisColumn.SetConversionId(conversionId);
  TellRowHandler();
}

// ---- Row handlers

std::shared_ptr<CRowHandler> CDataTabulatorConfiguration::GetRowHandler() const {
  if (rowHandler) return rowHandler;
  return std::make_shared<CRowHandlerForNothing>();
}

std::shared_ptr<CRowHandler> CDataTabulatorConfiguration::FindRowHandler(int typeId) const {
  for (const auto& handler : rowHandlers)
    if (handler->GetTypeId() == typeId) return handler;
  return nullptr;
}

// Chooses among the handlers already held and creates none. The update makes up for basis changes
// the handler missed while another was chosen. An unknown type id changes nothing, and the result
// is the handler then in force, which is null if none was ever chosen.
std::shared_ptr<CRowHandler> CDataTabulatorConfiguration::SetRowHandler(int typeId) {
  if (auto found = FindRowHandler(typeId)) {
    rowHandler = found;
    rowHandler->UpdateBasisColumn(*this);
  }
  return rowHandler;
}

// Edits the chosen handler in place. Unlike GetRowHandler it can return null, namely when no
// handler is chosen.
std::shared_ptr<CRowHandler> CDataTabulatorConfiguration::ConfigureRowHandler() {
  if (rowHandler) rowHandler->Configure();
  return rowHandler;
}
