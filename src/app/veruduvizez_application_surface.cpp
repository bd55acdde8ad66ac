#include "app/veruduvizez_application_surface.h"

#include <sstream>
#include <vector>

#include "foundation/program_folders.h"
#include "probes/probe_configuration_manager.h"
#include "probes/xbp/probe_xbp_configuration.h"
#include "probes/xcp/probe_xcp_configuration.h"
#include "probes/xbt/probe_xbt_configuration.h"
#include "probes/xbtair/probe_xbtair_configuration.h"
#include "probes/xctd/probe_xctdtsk_configuration.h"
#include "probes/xsv/probe_xsv_configuration.h"

// The identity settings of the build (cmake/identity.cmake); neutral texts when a build gives none.
#ifndef PELAGON_PART_NUMBER
#define PELAGON_PART_NUMBER "000000"
#endif
#ifndef PELAGON_SUPPORT_ADDRESS
#define PELAGON_SUPPORT_ADDRESS "support@example.org"
#endif
#ifndef PELAGON_WEB_ADDRESS
#define PELAGON_WEB_ADDRESS "https://www.example.org"
#endif
#ifndef PELAGON_COPYRIGHT
#define PELAGON_COPYRIGHT "Copyright the Pelagon authors"
#endif

CVerudUvizezApplicationSurface::CVerudUvizezApplicationSurface(CSystemNavigator& navigator,
                                                               CVerudUvizezDisplayEnvironment& environment)
    : CVerudUvizezApplicationImpl(navigator, environment), dataAcquisitionDevices(&navigator) {}

CVerudUvizezApplicationSurface::~CVerudUvizezApplicationSurface() = default;

void CVerudUvizezApplicationSurface::CreateBuiltInProbeConfigurations() {
  AddBuiltInProbeConfigurations(*GetProbeConfigurationManager());
}

void AddBuiltInProbeConfigurations(CProbeConfigurationManager& manager) {
  // All are made and named before the first is added, so a failure while making them leaves the manager
  // with none rather than with a part of the list.
  std::vector<std::shared_ptr<CProbeConfiguration>> created;
  for (const XBTModel* model : {&XBTModels::T4, &XBTModels::T5, &XBTModels::T5_20, &XBTModels::T6, &XBTModels::T7,
                                &XBTModels::T10, &XBTModels::T11})
    created.push_back(NewXBTPrototype(*model));
  created.push_back(NewXBTAirPrototype());
  for (const XBTModel* model : {&XBTModels::GreyKelp, &XBTModels::EnhancedGreyKelp, &XBTModels::LowTide})
    created.push_back(NewXBTPrototype(*model));
  for (const XCTDTSKModel* model : {&XCTDTSKModels::XCTD01, &XCTDTSKModels::TestDevice, &XCTDTSKModels::XCTD01Air,
                                    &XCTDTSKModels::XCTD02, &XCTDTSKModels::XCTD03})
    created.push_back(NewXCTDTSKPrototype(*model));
  for (const XSVModel* model : {&XSVModels::XSV01, &XSVModels::XSV02, &XSVModels::XSV03})
    created.push_back(NewXSVPrototype(*model));
  const auto named = [](std::shared_ptr<CProbeConfiguration> configuration, const char* name) {
    configuration->SetName(name);
    return configuration;
  };
  created.push_back(named(std::make_shared<CXCPProbeConfigurationSea>(), "XCP"));
  created.push_back(named(std::make_shared<CXCPProbeConfigurationAir>(), "AXCP (Air-launched)"));
  created.push_back(named(std::make_shared<CXBPProbeConfiguration>(), "XBP"));
  // The order of the lists the operator picks from: the ship-launched models by family, XBP, the two XCP
  // models, and the air-launched XBT and XCTD last, away from the sea models that share their families.
  constexpr std::size_t listOrder[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 21, 19, 20, 7, 13};
  for (std::size_t index : listOrder) manager.AddConfiguration(created[index]);
}

std::string CVerudUvizezApplicationSurface::GetPartNumber() { return PELAGON_PART_NUMBER; }

std::string CVerudUvizezApplicationSurface::GetBuild() {
  std::ostringstream text;
  text << 0;
  return text.str();
}

std::string CVerudUvizezApplicationSurface::GetContactInfo() { return PELAGON_SUPPORT_ADDRESS; }
std::string CVerudUvizezApplicationSurface::GetWebsite() { return PELAGON_WEB_ADDRESS; }
std::string CVerudUvizezApplicationSurface::GetCopyright() { return PELAGON_COPYRIGHT; }

std::string CVerudUvizezApplicationSurface::GetExportStatementFile() {
  return GetProgramFolder() + "exportstatement.rtf";
}

std::string CVerudUvizezApplicationSurface::GetLicenceDocumentFile() { return GetProgramFolder() + "license.rtf"; }
