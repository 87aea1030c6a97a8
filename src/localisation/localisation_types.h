#pragma once

/// Registers the localisation component (Dil) and the reset of its shared dictionary.
void registerLocalisationTypes();
