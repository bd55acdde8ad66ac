#pragma once
#include <string>

class CDataSet;

// The texts of the drop list under every table and graph: one row per probe drop, six columns. Texts stay in
// the program's 8-bit code page.
std::string DataSetAttributeText(CDataSet& dataSet, int attributeId);
std::string DropIdColumnText(CDataSet& dataSet);
std::string SerialNumberColumnText(CDataSet& dataSet);
std::string DropDateTimeColumnText(CDataSet& dataSet);
// "Pre-launch", "Drop In Progress" or "Terminated". A live drop answers its acquisition state, which is read
// as such: a running drop never shows as terminated.
std::string DropStatusColumnText(CDataSet& dataSet);
std::string ProbeTypeColumnText(CDataSet& dataSet);
std::string FileNameColumnText(CDataSet& dataSet);
