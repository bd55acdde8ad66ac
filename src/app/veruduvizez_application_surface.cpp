#include "app/veruduvizez_application_surface.h"

#include <sstream>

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
  // The order of the lists the operator picks from: the ship-launched models by family, XBP, the two XCP
  // models, and the air-launched XBT and XCTD last, away from the sea models that share their families.
  for (const XBTModel* model : {&XBTModels::T4, &XBTModels::T5, &XBTModels::T5_20, &XBTModels::T6, &XBTModels::T7,
                                &XBTModels::T10, &XBTModels::T11, &XBTModels::GreyKelp, &XBTModels::EnhancedGreyKelp,
                                &XBTModels::LowTide})
    manager.AddConfiguration(NewXBTPrototype(*model));
  for (const XCTDTSKModel* model :
       {&XCTDTSKModels::XCTD01, &XCTDTSKModels::TestDevice, &XCTDTSKModels::XCTD02, &XCTDTSKModels::XCTD03})
    manager.AddConfiguration(NewXCTDTSKPrototype(*model));
  for (const XSVModel* model : {&XSVModels::XSV01, &XSVModels::XSV02, &XSVModels::XSV03})
    manager.AddConfiguration(NewXSVPrototype(*model));
  manager.AddConfiguration(std::make_shared<CXBPProbeConfiguration>());
  manager.AddConfiguration(std::make_shared<CXCPProbeConfigurationSea>());
  manager.AddConfiguration(std::make_shared<CXCPProbeConfigurationAir>());
  manager.AddConfiguration(NewXBTAirPrototype());
  manager.AddConfiguration(NewXCTDTSKPrototype(XCTDTSKModels::XCTD01Air));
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
