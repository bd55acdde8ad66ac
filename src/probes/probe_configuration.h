#pragma once
#include <memory>
#include <string>

#include "framework/system_element.h"

class CProbeDrop;
class CProbeDropAcquisition;
class CProbeDropConfiguration;
class CVerudUvizezApplication;
namespace MetFileIO {
class CFileFilter;
}

// The terminal depth that means "not terminated by depth" (the largest unsigned 32-bit number, in metres).
inline constexpr double kNoTerminationDepth = 4294967295.0;

// The settings of one kind of expendable probe: its names and texts, the file type of its configuration files,
// its terminal depth and fall-rate equation (depth = A + B*t + C*t*t), and the factory of its drops. The probe
// families derive from it; the base supplies only the texts and checks that every family shares.
class CProbeConfiguration : public CSystemElement {
 public:
  CProbeConfiguration() = default;
  explicit CProbeConfiguration(const std::string& name) : CSystemElement(name) {}
  ~CProbeConfiguration() override;

  // A new drop of this probe type bound to the application and this configuration (for stored drops); null
  // when the type makes none. Drops are held through shared pointers.
  virtual std::shared_ptr<CProbeDrop> CreateProbeDrop(CVerudUvizezApplication* application) = 0;
  // A new live acquisition bound to the application, this configuration and the drop configuration.
  virtual std::shared_ptr<CProbeDropAcquisition> CreateProbeDropAcquisition(
      CVerudUvizezApplication* application, CProbeDropConfiguration& dropConfiguration) = 0;
  // A new object of the same class with this one's name and settings, a new run-time id and no window
  // placement; independent of this one.
  virtual std::unique_ptr<CProbeConfiguration> Clone() = 0;
  virtual int GetProbeTypeId() = 0;
  virtual std::string GetProbeName() { return GetTypeName(); }
  virtual std::string GetShortProbeName() { return GetTypeName(); }
  // The effective terminal depth as printf's "%g" writes it, without unit.
  virtual std::string GetTerminalDepthText();
  // "A + B·t - C·t²" from the effective coefficients (Windows-1252: 0xB7 middle dot, 0xB2 superscript two).
  virtual std::string GetFallRateEquationText();
  // The type name followed by " (part number ...)" where the type has one.
  virtual std::string GetProbeDescription() = 0;
  virtual std::string GetProbeFamilyName() = 0;
  virtual std::string GetAvailableDataText() = 0;
  // The same text as GetFileExtension: files are written under the one and recognised under the other.
  virtual std::string GetProbeFileExtension() = 0;
  virtual std::string GetFileNamePrefix() = 0;
  virtual std::string GetPartNumberText() = 0;

  // Terminal depth in metres: the custom one when held, else the probe type's standard one.
  virtual double GetTerminalDepth() = 0;
  virtual double GetStandardTerminalDepth() = 0;
  virtual bool UsesStandardTerminalDepth() = 0;
  // Exactly the no-termination value; any other value, however large, is a real depth.
  virtual bool IsTerminationDisabled() { return GetTerminalDepth() == kNoTerminationDepth; }
  virtual void UseStandardTerminalDepth() = 0;
  // False, keeping the old value, when the family refuses the value.
  virtual bool SetCustomTerminalDepth(double depth) = 0;

  // Fall-rate coefficients: the custom ones when held, else the standard ones.
  virtual bool HasIGOSSFallRate() = 0;
  virtual bool UsesStandardFallRate() = 0;
  virtual bool UsesIGOSSFallRate() = 0;
  virtual void UseStandardFallRate() = 0;
  virtual void UseIGOSSFallRate() = 0;
  // A, B and C are set in turn; false at the first refusal, the ones set before it staying set (the XSV and
  // XCTD families check all three before setting any).
  virtual bool SetCustomFallRateCoefficients(double a, double b, double c) = 0;
  virtual bool SetCustomCoefficientA(double a) = 0;
  virtual bool SetCustomCoefficientB(double b) = 0;
  virtual bool SetCustomCoefficientC(double c) = 0;
  virtual void GetFallRateCoefficients(double& a, double& b, double& c) = 0;
  virtual double GetFallRateCoefficientA() = 0;
  virtual double GetFallRateCoefficientB() = 0;
  virtual double GetFallRateCoefficientC() = 0;
  virtual double GetStandardCoefficientA() = 0;
  virtual double GetStandardCoefficientB() = 0;
  virtual double GetStandardCoefficientC() = 0;

  // The settings shown with every input disabled; nothing changes. The dialog's result.
  virtual int ShowReadOnly() { return Configure() ? 1 : 0; }
  // The extension (with its dot, case counting) is this type's; families may accept further ones.
  virtual bool HandlesFileExtension(const std::string& extension) { return extension == GetProbeFileExtension(); }
  // Appends this type's entry ("XBT T-4 (*.probe_t4)|...") to an open dialog's filter.
  virtual void AddFileFilters(MetFileIO::CFileFilter& filter);
  // The family's dialog on this very object, modally; stores the inputs only when accepted (then true).
  virtual bool EditSettings() = 0;
 protected:
  // The three custom setters in turn, for the families that set the coefficients one by one.
  bool SetCustomCoefficientsInTurn(double a, double b, double c);
  // A, B and C from the three effective-coefficient operations.
  void GetEffectiveCoefficients(double& a, double& b, double& c);
};
