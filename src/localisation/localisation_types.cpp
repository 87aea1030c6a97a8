/*
 * Registers Dil on each call, but the dictionary reset just once, by way of a static initialised
 * on the first call.
 */
#include "localisation/localisation_types.h"

#include "localisation/Dil.h"
#include "platform/engine.h"

namespace localisation {

void registerLocalisationTypes() {
    static const bool once = [] {
        platform::Engine::registerStaticReset([] { Dil::dictionary.clear(); });
        return true;
    }();
    (void)once;
    platform::registerComponent<Dil>("Dil");
}

}  // namespace localisation
