/*
 * Check picks between low and high, and postpones itself while the database is unavailable.
 */
#include "garage/LODMaterial.h"

#include "data/Database.h"
#include "platform/log.h"

void LODMaterial::Check() {
    auto* renderer = getComponent<platform::MeshRenderer>();
    if (!renderer) {
        platform::logWarning("LODMaterial", "object \"" + gameObject().path() + "\" has no MeshRenderer");
        return;
    }
    if (!Database::IsAvailable()) {
        cancelInvoke();  // one pending retry, however often the object was activated meanwhile
        invoke([this] { Check(); }, kRetrySeconds);
        return;
    }
    // With i_high at 2, level 1 takes low and levels 2 and 3 take high.
    renderer->setMaterial(Database::Instance().QualityLevel() < i_high ? low : high);
}
