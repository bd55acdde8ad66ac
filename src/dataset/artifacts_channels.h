#pragma once
#include "dataset/artifacts_base.h"
#include "dataset/artifacts_electrical.h"
#include "dataset/artifacts_frequency.h"
#include "dataset/artifacts_temperature.h"
#include "dataset/artifacts_time_depth.h"
#include "dataset/artifacts_units.h"
#include "dataset/artifacts_water.h"
#include "dataset/artifacts_xcp_channels.h"
#include "dataset/artifacts_xcp_motion.h"

// Every data channel's class, one header a family, and the factory that makes them by id.
namespace VerudUvizez::Artifacts {

// A new description for a data element id, owned by the caller; null for an id whose description
// the application does not make (among them 8, 14 to 31, 35, 4020 to 4033 and every unknown id).
std::unique_ptr<::CDataArtifacts> CreateArtifact(int dataId);

}  // namespace VerudUvizez::Artifacts
