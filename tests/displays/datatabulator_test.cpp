#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <type_traits>
#include <vector>

#include "dataset/artifacts_data_id.h"
#include "displays/display_test_support.h"
#include "displays/tables/datatabulator.h"
#include "displays/tables/datatabulator_column.h"
#include "displays/veruduvizez_display_factory.h"
#include "foundation/met_file_io.h"
#include "units/formatter.h"
#include "support/test_home.h"

namespace {

namespace DataId = VerudUvizez::DataId;

std::string DataFile(const std::string& name) {
  const char* root = std::getenv("PELAGON_TEST_DATA");
  return std::string(root ? root : PELAGON_TEST_DATA_DIR) + "/displays/data/" + name;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The keys of the records of a nested record sequence, in order.
std::vector<std::string> Keys(const std::string& bytes) {
  std::vector<std::string> keys;
  std::size_t at = 0;
  while (at + 19 <= bytes.size() && bytes.compare(at, 5, "<TNX>") == 0) {
    keys.push_back(bytes.substr(at + 5, 10));
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at + 15);
    const std::uint32_t length = p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    at += 19 + length;
  }
  return keys;
}

std::vector<int> ColumnIds(const CDataTabulatorConfiguration& c) {
  std::vector<int> ids;
  for (CDataColumnIterator it = c.GetDataColumns(); !it.IsAtEnd(); it.Next()) ids.push_back(it.Current().GetDataId());
  return ids;
}

struct Tables {
  CVerudUvizezGraphGeneratorFactory graphs;
  CVerudUvizezDataTabulatorFactory factory;
  CTestDataSetManager manager;
};

// A small drop: acquisition time (the record key), depth, temperature; one temperature missing.
void FillSmallDrop(CTableDataSet& drop) {
  const double depth[] = {0, 6.5, 13.25, 20, 26.5};
  const double temperature[] = {21.5, 20.25, InvalidValue, 15.125, -1.5};
  for (int i = 0; i < 5; ++i)
    drop.AddRecord(i * 0.5, {{DataId::AcquisitionTime, i * 0.5}, {DataId::Depth, depth[i]},
                             {DataId::Temperature, temperature[i]}});
}

}  // namespace

TEST(TabulatorColumn, FieldsAreRightAlignedAndCutWithPoints) {
  struct Case {
    unsigned width;
    std::string text, field;
  } cases[] = {
      {5, "123456789", " 12..."}, {5, "1.5", "   1.5"}, {1, "7", " 7"}, {1, "42", " ."},
      {2, "abc", " .."},          {0, "abc", " "},       {3, "", "    "},
  };
  CTabulatorColumnConfiguration configuration(nullptr);
  for (const Case& c : cases) {
    configuration.SetWidth(c.width);
    CColumn column(configuration, nullptr);
    EXPECT_EQ(column.FitText(c.text), c.field) << c.width << " '" << c.text << "'";
    std::ostringstream underline;
    column.WriteUnderline(underline);
    EXPECT_EQ(underline.str(), " " + std::string(c.width, '*'));
  }
}

TEST(TabulatorColumnConfiguration, DefaultsWidthsAndRecords) {
  Tables t;
  CSetOfDataArtifacts offered;
  t.factory.GetDataColumnArtifacts(offered);
  CTabulatorColumnConfiguration empty(nullptr);
  EXPECT_EQ(empty.GetDataId(), TabulatorNotSet);
  EXPECT_EQ(empty.GetWidth(), 1);
  std::ostringstream nothing;
  empty.WriteTo(nothing);
  EXPECT_TRUE(nothing.str().empty());

  CTabulatorColumnConfiguration column(offered.FindByDataId(DataId::Temperature));
  const std::string header = column.GetHeader();
  EXPECT_EQ(header, "Temperature [\xB0" "C]");
  EXPECT_EQ(column.GetWidth(), static_cast<int>(header.size()) + 1);
  column.SetMissingText("n/a");
  EXPECT_EQ(column.GetWidth(), 4);  // own missing text decides over the header
  column.SetMissingText("");
  for (unsigned refused : {51u, static_cast<unsigned>(-1)}) {
    column.SetWidth(refused);
    EXPECT_EQ(column.GetWidth(), static_cast<int>(header.size()) + 1);
  }
  column.SetWidth(0);
  EXPECT_EQ(column.GetWidth(), 0);
  column.SetWidth(TabulatorNotSet);
  std::ostringstream records;
  column.WriteTo(records);
  EXPECT_EQ(Keys(records.str()), (std::vector<std::string>{"TBLTR_DATA", "TBLTR_FRMT", "TBLTR_CNVN", "TBLTR_COLW"}));

  // A copy owns its own element and texts.
  CTabulatorColumnConfiguration copy(column);
  column.SetDataArtifacts(offered.FindByDataId(DataId::Depth));
  EXPECT_EQ(copy.GetDataId(), DataId::Temperature);
  EXPECT_EQ(copy.GetHeader(), header);

  // A time column is headed by its element's own name with units: the time format's name, which follows a
  // change of format, and so does the width.
  CTabulatorColumnConfiguration time(offered.FindByDataId(DataId::DropTime));
  const std::string name = time.GetDataArtifacts()->GetName();
  EXPECT_EQ(time.GetHeader(), name + " [mins:secs.x]");
  EXPECT_EQ(time.GetWidth(), static_cast<int>(name.size()) + 15);
  CDataArtifacts::FormatterList formats;
  time.GetFormatters(formats);
  for (const auto& format : formats) {
    time.SetFormatId(format->GetId());
    EXPECT_EQ(time.GetHeader(), name + " [" + format->GetName() + "]");
  }
}

// Intervals that are 0, negative, not a number or too small for the range are refused with a reason: the
// handler then has no rows and keeps the interval in use, whose rows the next data set shows again.
TEST(RowHandlers, SpecificIntervalsCountMultiplesAndRefuseWithAReason) {
  struct Case {
    double minimum, maximum, interval;
    int rows;
    double first;
  } cases[] = {
      {-2.5, 3.2, 1, 6, -2}, {-20, -5, 5, 4, -20}, {5, 20, 5, 4, 5}, {0.5, 10, 5, 2, 5},
      {0, 100000, 1, 100001, 0}, {0.2, 0.8, 1, 0, 0},
  };
  for (const Case& c : cases) {
    Tables t;
    CTableDataSet drop("drop");
    drop.AddRecord(0, {{DataId::Depth, c.minimum}});
    drop.AddRecord(1, {{DataId::Depth, c.maximum}});
    CDataTabulatorConfiguration configuration(&t.factory);
    configuration.SetBasisColumn(DataId::Depth);
    auto handler = std::dynamic_pointer_cast<CRowHandlerForSpecificIntervals>(configuration.SetRowHandler(3));
    ASSERT_TRUE(handler);
    handler->SetDataSet(&drop);
    EXPECT_EQ(handler->GetRowCount(), 0) << "no interval set yet";
    EXPECT_EQ(handler->WhyRefused(c.interval), "");
    handler->SetInterval(c.interval);
    EXPECT_EQ(handler->GetRowCount(), c.rows) << c.minimum << ".." << c.maximum << " / " << c.interval;
    if (c.rows > 0) {
      EXPECT_EQ(handler->GetBasisValue(0), c.first);
    }
    EXPECT_EQ(handler->GetBasisValue(static_cast<unsigned>(c.rows)), RowHandlerInvalidValue);
  }

  Tables t;
  CTableDataSet drop("drop");
  drop.AddRecord(0, {{DataId::Depth, 0}});
  drop.AddRecord(1, {{DataId::Depth, 100000}});
  CDataTabulatorConfiguration configuration(&t.factory);
  configuration.SetBasisColumn(DataId::Depth);
  auto handler = std::dynamic_pointer_cast<CRowHandlerForSpecificIntervals>(configuration.SetRowHandler(3));
  handler->SetDataSet(&drop);
  handler->SetInterval(10);
  ASSERT_EQ(handler->GetRowCount(), 10001);
  struct Refused {
    double interval;
    const char* reason;
  } refused[] = {{0, "greater than 0"}, {-5, "greater than 0"}, {std::nan(""), "greater than 0"},
                 {0.5, "more rows than the table can hold"}};
  for (const Refused& r : refused) {
    EXPECT_NE(handler->WhyRefused(r.interval).find(r.reason), std::string::npos) << r.interval;
    handler->SetInterval(r.interval);
    EXPECT_EQ(handler->GetRowCount(), 0) << "a refused interval leaves no rows";
    EXPECT_EQ(handler->GetInterval(), 10);
    handler->SetDataSet(&drop);
    EXPECT_EQ(handler->GetRowCount(), 10001) << "the interval in use computes its rows again";
    EXPECT_EQ(handler->GetBasisValue(10000), 100000);
  }

  // An infinite interval (the form refuses it, a settings file may hold one) is stored and has no multiple in
  // the range: no rows, and none that shows no number.
  EXPECT_NE(handler->WhyRefused(HUGE_VAL).find("finite"), std::string::npos);
  handler->SetInterval(HUGE_VAL);
  EXPECT_EQ(handler->GetInterval(), HUGE_VAL);
  EXPECT_EQ(handler->GetRowCount(), 0);
  handler->SetDataSet(&drop);
  EXPECT_EQ(handler->GetRowCount(), 0);
  EXPECT_EQ(handler->GetBasisValue(0), RowHandlerInvalidValue);
  handler->SetInterval(10);
  ASSERT_EQ(handler->GetRowCount(), 10001);

  // A drop without a valid basis value has the one-point range of the missing value: no rows for an interval
  // it is no whole multiple of.
  CTableDataSet empty("empty");
  empty.AddRecord(0, {{DataId::Depth, InvalidValue}});
  handler->SetDataSet(&empty);
  EXPECT_EQ(handler->GetRowCount(), 0);
  // An interval accepted before the drop has a valid basis value is kept, and gives its rows once it has.
  handler->SetInterval(20);
  EXPECT_EQ(handler->GetRowCount(), 0);
  EXPECT_EQ(handler->GetInterval(), 20);
  handler->SetDataSet(&drop);
  EXPECT_EQ(handler->GetRowCount(), 5001);
  handler->SetDataSet(&empty);
  // One row, at the missing value, for an interval that it is a whole multiple of.
  handler->SetInterval(InvalidValue);
  EXPECT_EQ(handler->GetRowCount(), 1);
  EXPECT_EQ(handler->GetBasisValue(0), InvalidValue);
}

TEST(RowHandlers, LevelsRecordsAndAllRecordsFollowTheDrop) {
  CRowHandlerForUserDefinedIntervals levels;
  std::ostringstream stored;
  MetFileIO::WriteElementContainer(stored, std::list<double>{30, 10, 20, 10}, "DTRHUDLLVL");
  std::istringstream in(stored.str());
  levels.ReadFrom(in);
  ASSERT_EQ(levels.GetRowCount(), 3);
  EXPECT_EQ(levels.GetBasisValue(0), 10);
  EXPECT_EQ(levels.GetBasisValue(2), 30);
  EXPECT_EQ(levels.GetRowKey(0), RowHandlerInvalidValue) << "no data set";
  std::ostringstream written;
  levels.WriteTo(written);
  EXPECT_EQ(written.str().size(), 19u + 24u);
  EXPECT_EQ(static_cast<unsigned char>(written.str()[15]), 3u) << "the length field counts values";

  Tables t;
  CTableDataSet drop("drop");
  CDataTabulatorConfiguration configuration(&t.factory);
  configuration.SetBasisColumn(DataId::AcquisitionTime);
  auto all = configuration.GetRowHandler();
  ASSERT_EQ(all->GetTypeId(), 1);
  drop.columns[DataId::AcquisitionTime];
  all->SetDataSet(&drop);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(all->GetRowCount(), i);
    drop.AddRecord(i, {{DataId::AcquisitionTime, i}});
  }
  EXPECT_EQ(all->GetRowKey(3), 3);
  all->SetDataSet(nullptr);
  EXPECT_EQ(all->GetRowCount(), 0);
}

TEST(TabulatorConfiguration, ColumnsHandlersAndSettings) {
  Tables t;
  CDataTabulatorConfiguration c(&t.factory);
  EXPECT_EQ(c.GetColumnCount(), 1);
  EXPECT_EQ(c.GetBasisDataId(), TabulatorNotSet);
  EXPECT_EQ(c.GetRowHandler()->GetTypeId(), 1);
  std::ostringstream fresh;
  c.WriteTo(fresh);
  EXPECT_EQ(Keys(fresh.str()), (std::vector<std::string>{"TBLTR_BCOL", "FONTCONFIG", "DTRHALLREC", "DTRHSPCINT",
                                                          "DTRHUDFLVL", "TBLTR_HNDL"}));

  c.AddDataColumn(3, 0);
  c.AddDataColumn(9, 0);
  c.AddDataColumn(11, 3);
  EXPECT_EQ(ColumnIds(c), (std::vector<int>{3, 11, 9}));
  c.AddDataColumn(3, 0);
  c.AddDataColumn(4004, 0);  // not offered
  c.AddDataColumn(10, 0);
  c.MoveDataColumnUp(3);
  c.MoveDataColumnDown(10);
  EXPECT_EQ(ColumnIds(c), (std::vector<int>{3, 11, 9, 10}));
  c.MoveDataColumnUp(10);
  c.MoveDataColumnDown(3);
  EXPECT_EQ(ColumnIds(c), (std::vector<int>{11, 3, 10, 9}));
  EXPECT_EQ(c.GetDataColumnIndex(42), TabulatorNotSet);

  c.SetBasisColumn(DataId::Depth);
  c.SetDataColumnHeader(9, "T");
  c.SetDataColumnWidth(9, 7);
  c.SetRowHandler(3);
  std::dynamic_pointer_cast<CRowHandlerForSpecificIntervals>(c.GetRowHandler())->SetInterval(5);
  c.GetFont().SetSize(14);

  // The copy has its own handlers; a change there leaves the source alone.
  CDataTabulatorConfiguration copy(c);
  ASSERT_NE(copy.GetRowHandler(), c.GetRowHandler());
  std::dynamic_pointer_cast<CRowHandlerForSpecificIntervals>(copy.GetRowHandler())->SetInterval(2);
  EXPECT_EQ(std::dynamic_pointer_cast<CRowHandlerForSpecificIntervals>(c.GetRowHandler())->GetInterval(), 5);

  std::ostringstream bytes;
  c.WriteTo(bytes);
  CDataTabulatorConfiguration read(&t.factory);
  std::istringstream in(bytes.str());
  read.ReadFrom(in);
  std::ostringstream again;
  read.WriteTo(again);
  EXPECT_EQ(again.str(), bytes.str());
  EXPECT_EQ(ColumnIds(read), ColumnIds(c));
  EXPECT_EQ(read.GetDataColumnHeader(9), "T");
  EXPECT_EQ(read.GetRowHandler()->GetTypeId(), 3);
  EXPECT_EQ(read.GetFont().GetSize(), 14);

  CDataTabulatorConfiguration& self = c;
  c = self;
  EXPECT_EQ(ColumnIds(c), (std::vector<int>{11, 3, 10, 9}));
}

TEST(DataTabulatorDisplay, CurrentDataSetFollowsTheManager) {
  Tables t;
  CDataTabulatorDisplay display(t.manager, t.factory);
  CTableDataSet a("a"), b("b"), c("c");
  EXPECT_EQ(display.GetCurrentDataSet(), -1);
  t.manager.Add(&a);
  t.manager.Add(&b);
  t.manager.Add(&c);
  EXPECT_EQ(display.GetCurrentDataSet(), a.GetId());
  t.manager.Remove(&b);
  EXPECT_EQ(display.GetCurrentDataSet(), a.GetId());
  t.manager.Remove(&a);
  EXPECT_EQ(display.GetCurrentDataSet(), c.GetId());
  t.manager.Remove(&c);
  EXPECT_EQ(display.GetCurrentDataSet(), -1);
}

// A table read from a stream that cannot be read is not taken for loaded, even after an earlier good read.
TEST(DataTabulatorDisplay, UnreadableStreamIsNoLoad) {
  Tables t;
  CDataTabulatorDisplay written(t.manager, t.factory);
  written.SetName("table");
  std::ostringstream file;
  written.WriteTo(file);
  CDataTabulatorDisplay read(t.manager, t.factory);
  std::istringstream good(file.str());
  read.ReadFrom(good);
  ASSERT_TRUE(read.LastLoadSucceeded());
  std::istringstream failed(file.str());
  failed.setstate(std::ios::failbit);
  read.ReadFrom(failed);
  EXPECT_FALSE(read.LastLoadSucceeded());
  EXPECT_EQ(read.GetName(), "table");
}

// The table factory holds nothing: the data it offers are made anew on each call, in the graphs' order, and
// a set that has them already keeps them once.
TEST(DataTabulatorFactory, OffersItsDataAndBasesWithoutState) {
  static_assert(std::is_default_constructible_v<CVerudUvizezDataTabulatorFactory>);
  CVerudUvizezDataTabulatorFactory factory;
  const auto ids = [](const CSetOfDataArtifacts& set) {
    std::vector<int> found;
    for (auto it = set.Begin(); it != set.End(); ++it) found.push_back((*it)->GetDataId());
    return found;
  };
  const std::vector<int> data = {0,    1,    2,    3,    4,    5,    6,    9,    16,   15,   32,   33,   34,
                                 35,   10,   19,   17,   11,   20,   23,   12,   21,   24,   13,   22,   25,
                                 14,   30,   31,   5011, 5010, 4001, 4002, 4003, 4005, 4009, 4023, 4010, 4024,
                                 4011, 4025, 4006, 4020, 4007, 4021, 4008, 4022, 4012, 4026, 4013, 4027, 4019,
                                 4033, 4014, 4028, 4015, 4029, 4016, 4030, 4017, 4031, 4018, 4032};
  CSetOfDataArtifacts offered;
  factory.GetDataColumnArtifacts(offered);
  EXPECT_EQ(ids(offered), data);
  factory.GetDataColumnArtifacts(offered);
  EXPECT_EQ(ids(offered), data);
  CSetOfDataArtifacts bases;
  factory.GetBasisColumnArtifacts(bases);
  EXPECT_EQ(ids(bases), (std::vector<int>{0, 1, 3, 4, 5}));

  // A table's configuration hands both offers out as walks over them, in the same order.
  CDataTabulatorConfiguration configuration(&factory);
  const auto walk = [](CDataArtifactsIterator it) {
    std::vector<int> found;
    for (; !it.IsAtEnd(); it.Next()) found.push_back(it.Current()->GetDataId());
    return found;
  };
  EXPECT_EQ(walk(configuration.GetDataArtifacts()), data);
  EXPECT_EQ(walk(configuration.GetBasisArtifacts()), (std::vector<int>{0, 1, 3, 4, 5}));
}

TEST(DataTabulatorDisplay, DefaultTablesAndTheirFiles) {
  Tables t;
  const std::vector<int> expected[] = {{3, 9}, {3, 11}, {3, 9, 10}, {3, 9, 10, 12, 13, 11}, {3, 4001, 4002},
                                       {3, 9, 4001, 4002}, {3, 9, 4001, 4002, 4003, 4005}};
  for (int kind = 2000; kind <= 2006; ++kind) {
    auto display = std::dynamic_pointer_cast<CDataTabulatorDisplay>(CreateDefaultTable(kind, t.factory, t.manager));
    ASSERT_TRUE(display) << kind;
    EXPECT_EQ(display->GetConfiguration().GetBasisDataId(), DataId::AcquisitionTime);
    EXPECT_EQ(ColumnIds(display->GetConfiguration()), expected[kind - 2000]) << kind;
    EXPECT_EQ(display->GetName(), "");

    display->SetName("table");
    std::ostringstream file;
    display->WriteTo(file);
    CDataTabulatorDisplay read(t.manager, t.factory);
    std::istringstream in(file.str());
    read.ReadFrom(in);
    std::ostringstream again;
    read.WriteTo(again);
    EXPECT_EQ(again.str(), file.str()) << kind;
  }
  EXPECT_FALSE(CreateDefaultTable(2007, t.factory, t.manager));
  EXPECT_EQ(GetDefaultTableName(2003), "Default Tabular Temp.,Cond,Salinity,Density");
}

// The text file of a small drop, byte for byte: Windows-1252 header (degree sign 0xB0), CR LF lines, the
// missing temperature as "//", numbers in the C locale.
TEST(DataTabulatorDisplay, WrittenTableMatchesTheGoldenFile) {
  Tables t;
  CTableDataSet drop("drop");
  FillSmallDrop(drop);
  auto display = std::dynamic_pointer_cast<CDataTabulatorDisplay>(CreateDefaultTable(2000, t.factory, t.manager));
  CDataTabulatorConfiguration& configuration = display->GetConfiguration();
  auto rows = configuration.GetRowHandler();
  rows->SetDataSet(&drop);

  const std::filesystem::path folder = std::filesystem::path(pelagon_test::MakeTempDir("pelagon_table_test"));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "table.txt").string();
  ASSERT_TRUE(WriteTableFile(path, configuration, *rows, &drop));
  const std::string written = ReadAll(path);
  if (std::getenv("PELAGON_WRITE_GOLDEN"))
    std::ofstream(DataFile("table_small_drop.txt"), std::ios::binary) << written;
  EXPECT_EQ(written, ReadAll(DataFile("table_small_drop.txt")));
  EXPECT_NE(written.find("\xB0" "C]"), std::string::npos);
  EXPECT_EQ(written.find('\n'), written.find("\r\n") + 1);

  // A write that cannot happen answers false and leaves the former file whole.
  EXPECT_FALSE(WriteTableFile((folder / "missing" / "table.txt").string(), configuration, *rows, &drop));
  std::filesystem::remove_all(folder);
}

// A time column in minutes with a numeric layout shows minutes in the grid and in the file alike; with a time
// layout both show the seconds the layout expects.
TEST(TabulatorColumn, GridAndFileConvertByTheSameRule) {
  Tables t;
  CSetOfDataArtifacts offered;
  t.factory.GetDataColumnArtifacts(offered);
  CTabulatorColumnConfiguration configuration(offered.FindByDataId(DataId::AcquisitionTime));
  const std::string timeText = CColumn(configuration, nullptr).FormatValue(90);
  configuration.SetConversionId(18);
  ASSERT_EQ(configuration.GetConversionId(), 18);
  EXPECT_EQ(CColumn(configuration, nullptr).FormatValue(90), timeText);
  {
    CColumn timeColumn(configuration, nullptr);
    std::ostringstream timeField;
    timeColumn.WriteValue(timeField, 90);
    EXPECT_EQ(timeColumn.FitText(timeText), timeField.str()) << "the file shows the seconds the layout expects";
  }
  configuration.SetFormatId(5);
  configuration.SetWidth(6);
  CColumn column(configuration, nullptr);
  EXPECT_EQ(column.FormatValue(90), "1.50");
  std::ostringstream field;
  column.WriteValue(field, 90);
  EXPECT_EQ(field.str(), "   1.50");
}
