#pragma once
#include <istream>
#include <ostream>
#include <string>

#include "displays/display.h"
#include "displays/tables/datatabulator_configuration.h"

// The "Data Tabulator" display: the current data set of its manager as a text table, stored as one
// ".display_datatab" file with the table's configuration nested under "TBLTR_CNFG".
class CDataTabulatorDisplay : public CDisplay {
 public:
  static constexpr const char* TypeName = "Data Tabulator";
  static constexpr const char* FileExtension = ".display_datatab";

  CDataTabulatorDisplay(CDataSetManager& manager, CDataTabulatorFactory& factory);
  ~CDataTabulatorDisplay() override;

  void Show() override { ShowFullSize(); }
  // Opens the configuration dialog; an accepted edit rebuilds an open window.
  bool Configure() override;
  void WriteTo(std::ostream& stream) override;
  void ReadFrom(std::istream& stream) override;
  std::string GetFileExtension() override { return FileExtension; }
  std::string GetTypeName() override { return TypeName; }

  void OnDataSetAdded(int id) override;
  void OnDataSetRemoved(int id) override;
  void SetCurrentDataSet(int id) override { CDisplay::SetCurrentDataSet(id); }
  CDisplayViewFrame* CreateViewFrame() override;
  CDisplayContainerView* CreateContainerFrame() override;
  CDataSetManager* GetDataSetManager() override { return &dataSetManager; }

  CDataTabulatorConfiguration& GetConfiguration() { return configuration; }
  CDataTabulatorFactory& GetFactory() { return tabulatorFactory; }

 private:
  CDataSetManager& dataSetManager;
  CDataTabulatorFactory& tabulatorFactory;
  CDataTabulatorConfiguration configuration;
};

// Writes the table of a data set as the text file of "Write to File": through the whole-file writer, so a
// failed write leaves any former file whole. Answers whether the file now holds the table.
bool WriteTableFile(const std::string& path, const CDataTabulatorConfiguration& configuration, CRowHandler& rows,
                    CDataSet* dataSet);
// The same bytes into a stream.
void WriteTable(std::ostream& stream, const CDataTabulatorConfiguration& configuration, CRowHandler& rows,
                CDataSet* dataSet);
