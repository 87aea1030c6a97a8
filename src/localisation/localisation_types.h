#pragma once

namespace localisation {

/// Registers the localisation component (Dil) and the reset of its shared dictionary.
void registerLocalisationTypes();

}  // namespace localisation
