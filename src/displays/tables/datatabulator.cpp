/*
 * Keeps a table display in step with the data set manager and writes the same configured columns
 * to a stream or file. The manager reports added and removed data sets, from which the current one
 * is chosen. The configuration is saved after the base class's part and read back in the same
 * order.
 */
#include "displays/tables/datatabulator.h"

#include <list>

#include "dataset/data_set.h"
#include "displays/tables/datatabulator_column.h"
#include "foundation/met_file_io.h"
#include "foundation/whole_file.h"

CDataTabulatorDisplay::CDataTabulatorDisplay(CDataSetManager& manager, CDataTabulatorFactory& factory)
    : dataSetManager(manager), tabulatorFactory(factory), configuration(&factory) {
  // The manager holds this pointer until the destructor unregisters it, so the manager must
  // outlive the display.
  dataSetManager.RegisterHandler(this);
}

CDataTabulatorDisplay::~CDataTabulatorDisplay() {
  DestroyWindow();
  dataSetManager.UnregisterHandler(this);
}

bool CDataTabulatorDisplay::Configure() {
  const bool accepted = configuration.Configure();
  // An open window is built again, so that its frames are created after the configuration was
  // accepted; a closed one stays closed.
  if (accepted && IsWindowOpen()) {
    DestroyWindow();
    Show();
  }
  return accepted;
}

void CDataTabulatorDisplay::WriteTo(std::ostream& stream) {
  CSystemElement::WriteTo(stream);
  MetFileIO::WriteElementInformation(stream, configuration, "TBLTR_CNFG");
}

void CDataTabulatorDisplay::ReadFrom(std::istream& stream) {
  CSystemElement::ReadFrom(stream);
  MetFileIO::CFileReader reader;
  reader.AddElement(
      std::make_unique<MetFileIO::CFileElementInformation<CDataTabulatorConfiguration>>("TBLTR_CNFG", &configuration));
  reader.Read(stream);
}

void CDataTabulatorDisplay::OnDataSetAdded(int id) {
  const unsigned count = dataSetManager.GetDataSetCount();
  CDisplay::OnDataSetAdded(id);
  // The first data set becomes current by itself; later ones leave the choice alone.
  if (count == 1) SetCurrentDataSet(id);
}

void CDataTabulatorDisplay::OnDataSetRemoved(int id) {
  if (id != GetCurrentDataSet()) {
    CDisplay::OnDataSetRemoved(id);
    return;
  }
  // With sets 4, 7 and 9 and 4 being removed, 7 is chosen; -1 remains when no other set is left.
  int replacement = -1;
  const unsigned count = dataSetManager.GetDataSetCount();
  for (unsigned i = 0; i < count; ++i) {
    CDataSet* dataSet = dataSetManager.GetDataSetAt(i);
    // The set being removed may still be in the manager's list, so it must not be picked as its
    // own replacement.
    if (!dataSet || dataSet->GetId() == id) continue;
    replacement = dataSet->GetId();
    break;
  }
  CDisplay::OnDataSetRemoved(id);
  SetCurrentDataSet(replacement);
}

CDisplayViewFrame* CDataTabulatorDisplay::CreateViewFrame() {
  CDataTabulatorScreens* screens = GetDataTabulatorScreens();
  return screens ? screens->CreateTableFrame(*this, dataSetManager) : nullptr;
}

CDisplayContainerView* CDataTabulatorDisplay::CreateContainerFrame() {
  CDisplayContainerView* container = tabulatorFactory.CreateContainerFrame(*this, dataSetManager);
  // Leaving before CreateViewFrame means no view is made that has no container to take it. A
  // container without a view is still returned.
  if (!container) return nullptr;
  if (CDisplayViewFrame* view = CreateViewFrame()) container->SetDisplayFrame(view);
  return container;
}

void WriteTable(std::ostream& stream, const CDataTabulatorConfiguration& configuration, CRowHandler& rows,
                CDataSet* dataSet) {
  // The basis column is kept apart from the list and passed separately; the others follow in the
  // order of the iterator.
  CColumn basis(configuration.GetBasisColumn(), dataSet);
  std::list<CColumn> columns;
  for (CDataColumnIterator it = configuration.GetDataColumns(); !it.IsAtEnd(); it.Next())
    columns.emplace_back(it.Current(), dataSet);
  WriteTableText(stream, basis, columns, rows);
}

bool WriteTableFile(const std::string& path, const CDataTabulatorConfiguration& configuration, CRowHandler& rows,
                    CDataSet* dataSet) {
  return WriteWholeFile(path, [&](std::ostream& stream) {
    WriteTable(stream, configuration, rows, dataSet);
    // The state after the last write is the result, so a failed write is reported to
    // WriteWholeFile.
    return static_cast<bool>(stream);
  });
}
