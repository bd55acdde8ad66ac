/*
 * Describes fourteen channels, and a smoothed twin of each, as small classes that answer through
 * virtual methods: id, name, limits, and in some cases formats and conversions. A plain class
 * takes what its kind shares from CPower, CFrequency or CDataArtifacts and overrides what differs.
 * Its twin derives from it, so limits, formats and conversions have one source for both, and a
 * change in the plain class reaches the pair. None of the classes declares data of its own. Code
 * that holds a base pointer tells a channel from its twin by the id or the name and copies it
 * through Clone.
 */
#pragma once
#include <memory>
#include <string>

#include "dataset/artifacts_base.h"
#include "dataset/artifacts_frequency.h"

// The XCP channels from which the current velocities are derived, each with its smoothed series: a Smooth
// class is its plain channel but for its id (the plain id plus 14), its name and its clone.
namespace VerudUvizez::Artifacts {

// ---- Channel powers: in dBFS, with the power ranges.
class CXCPChannelPowerTemperature : public CPower {
 public:
  // Answered by the actual object even through a pointer to the plain class, which keeps a channel
  // and its twin distinct.
  int GetDataId() const override;
  std::string GetName() const override;
  // Returns the base type because std::unique_ptr allows no covariant return: whoever needs the
  // concrete class has to cast or go by the id.
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// A dynamic_cast to the plain class succeeds for this twin as well, so a test by type has to ask
// for the Smooth class first or compare ids.
class CXCPChannelPowerTemperatureSmooth final : public CXCPChannelPowerTemperature {
 public:
  int GetDataId() const override;
  std::string GetName() const override;
  // Has to be overridden once more: the inherited Clone is the plain channel's, and a copy made
  // with it would lose the smoothed id and name.
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// Declares no limits, unlike the measurement power of the same field further down: here those of
// CPower hold.
class CXCPChannelPowerEField : public CPower {
 public:
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// Its limits come from CPower by way of the plain class; limits added there would apply to this
// series too.
class CXCPChannelPowerEFieldSmooth final : public CXCPChannelPowerEField {
 public:
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// Derives from CPower and not from the E-field class, so an override added to one field does not
// reach the other.
class CXCPChannelPowerHField : public CPower {
 public:
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

class CXCPChannelPowerHFieldSmooth final : public CXCPChannelPowerHField {
 public:
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// ---- Frequencies: in hertz, with ranges of their own.
class CXCPFrequencyTemperature : public CFrequency {
 public:
  int GetDataId() const override;
  // The four limits are overridden as a set, so none of CFrequency's own is mixed with the
  // channel's. When changing them keep the default range inside the absolute one, as the
  // velocities do with -1 .. 1 inside -10 .. 10.
  double AbsoluteMaximum() const override;
  double AbsoluteMinimum() const override;
  double DefaultMaximum() const override;
  double DefaultMinimum() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// Declares no limits, so the raw and the smoothed frequency answer with the same ones and can be
// compared on one scale.
class CXCPFrequencyTemperatureSmooth final : public CXCPFrequencyTemperature {
 public:
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// IsXCPVelocityChannel is not overridden in the power and frequency classes: their answer comes
// from the bases, and a change there moves all of them.
class CXCPFrequencyEField : public CFrequency {
 public:
  int GetDataId() const override;
  double AbsoluteMaximum() const override;
  double AbsoluteMinimum() const override;
  double DefaultMaximum() const override;
  double DefaultMinimum() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

class CXCPFrequencyEFieldSmooth final : public CXCPFrequencyEField {
 public:
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// Each of the three frequencies carries its own limits, so a new range for one has to be repeated
// in the others if they are to stay alike.
class CXCPFrequencyHField : public CFrequency {
 public:
  int GetDataId() const override;
  double AbsoluteMaximum() const override;
  double AbsoluteMinimum() const override;
  double DefaultMaximum() const override;
  double DefaultMinimum() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

class CXCPFrequencyHFieldSmooth final : public CXCPFrequencyHField {
 public:
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// ---- Measurement powers: in dBFS, with ranges of their own.
class CXCPMeasurementPowerEField : public CPower {
 public:
  int GetDataId() const override;
  // Replaces the limits of CPower, which the channel powers above keep; a change to CPower's
  // limits therefore does not show here.
  double AbsoluteMaximum() const override;
  double AbsoluteMinimum() const override;
  double DefaultMaximum() const override;
  double DefaultMinimum() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

class CXCPMeasurementPowerEFieldSmooth final : public CXCPMeasurementPowerEField {
 public:
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

class CXCPMeasurementPowerHField : public CPower {
 public:
  int GetDataId() const override;
  double AbsoluteMaximum() const override;
  double AbsoluteMinimum() const override;
  double DefaultMaximum() const override;
  double DefaultMinimum() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// Takes its limits from the plain measurement power, not from CPower, since the nearest override
// wins.
class CXCPMeasurementPowerHFieldSmooth final : public CXCPMeasurementPowerHField {
 public:
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// ---- Deviations: plain numbers, no conversion offered, no units text.
class CXCPDeviationEField : public CDataArtifacts {
 public:
  int GetDataId() const override;
  // Needed here because the class derives straight from CDataArtifacts, with no CPower or
  // CFrequency between them to give the answer.
  bool IsXCPVelocityChannel() const override;
  double AbsoluteMaximum() const override;
  double AbsoluteMinimum() const override;
  double DefaultMaximum() const override;
  double DefaultMinimum() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// The plain deviation's answer to IsXCPVelocityChannel holds for this one too, which keeps the
// pair in one group.
class CXCPDeviationEFieldSmooth final : public CXCPDeviationEField {
 public:
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

class CXCPDeviationHField : public CDataArtifacts {
 public:
  int GetDataId() const override;
  bool IsXCPVelocityChannel() const override;
  double AbsoluteMaximum() const override;
  double AbsoluteMinimum() const override;
  double DefaultMaximum() const override;
  double DefaultMinimum() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

class CXCPDeviationHFieldSmooth final : public CXCPDeviationHField {
 public:
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// ---- E-to-H components: no format and no conversion offered.
class CXCPQuadratureComponentEtoH : public CDataArtifacts {
 public:
  int GetDataId() const override;
  bool IsXCPVelocityChannel() const override;
  // The two list methods and the two factories below belong together: dropping one of the four
  // overrides would bring the base's answer back in that place, and the list and the single
  // default could then disagree.
  void SetUpFormatters(FormatterList& formatters) const override;
  void SetUpConversions(ConversionList& conversions) const override;
  std::shared_ptr<CFormatter> CreateFormatter() const override;
  std::shared_ptr<CDataConversion> CreateConversion() const override;
  double AbsoluteMaximum() const override;
  double AbsoluteMinimum() const override;
  double DefaultMaximum() const override;
  double DefaultMinimum() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// Inherits the four format and conversion overrides, so the smoothed series offers neither as
// well.
class CXCPQuadratureComponentEtoHSmooth final : public CXCPQuadratureComponentEtoH {
 public:
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// Repeats the quadrature component's set of overrides without a common base: a change to how the
// E-to-H components are presented has to be made in both classes.
class CXCPRealComponentEtoH : public CDataArtifacts {
 public:
  int GetDataId() const override;
  bool IsXCPVelocityChannel() const override;
  void SetUpFormatters(FormatterList& formatters) const override;
  void SetUpConversions(ConversionList& conversions) const override;
  std::shared_ptr<CFormatter> CreateFormatter() const override;
  std::shared_ptr<CDataConversion> CreateConversion() const override;
  double AbsoluteMaximum() const override;
  double AbsoluteMinimum() const override;
  double DefaultMaximum() const override;
  double DefaultMinimum() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

class CXCPRealComponentEtoHSmooth final : public CXCPRealComponentEtoH {
 public:
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// ---- Phase angle: a plain number, like the deviations.
class CXCPPhaseAngle : public CDataArtifacts {
 public:
  int GetDataId() const override;
  // Unlike the E-to-H components, this class leaves the format and conversion methods to
  // CDataArtifacts and sets just the group and the limits.
  bool IsXCPVelocityChannel() const override;
  double AbsoluteMaximum() const override;
  double AbsoluteMinimum() const override;
  double DefaultMaximum() const override;
  double DefaultMinimum() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

class CXCPPhaseAngleSmooth final : public CXCPPhaseAngle {
 public:
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// ---- Correction power: in dBFS, with ranges of its own.
class CXCPCorrectionPower : public CPower {
 public:
  int GetDataId() const override;
  double AbsoluteMaximum() const override;
  double AbsoluteMinimum() const override;
  double DefaultMaximum() const override;
  double DefaultMinimum() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

// Gets the correction power's own limits through its base, so they need no second copy here.
class CXCPCorrectionPowerSmooth final : public CXCPCorrectionPower {
 public:
  int GetDataId() const override;
  std::string GetName() const override;
  std::unique_ptr<::CDataArtifacts> Clone() const override;
};

}  // namespace VerudUvizez::Artifacts
