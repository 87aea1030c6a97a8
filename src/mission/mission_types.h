#pragma once

namespace mission {

/// Registers every mission component by name and the reset of StartPointScript.activeScript, so
/// that each new engine (a fresh run) starts without a running mission. Idempotent.
void registerMissionTypes();

}  // namespace mission
