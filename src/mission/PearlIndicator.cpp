/*
 * Writes the balance directly in start() because the repeating call first fires a second later,
 * then lets Tick() refresh it.
 */
#include "mission/PearlIndicator.h"

#include "data/Database.h"
#include "mission/number_text.h"
#include "platform/object.h"
#include "platform/ui.h"

void PearlIndicator::start() {
    text = getComponent<platform::Text>();
    Tick();
    invokeRepeating([this] { Tick(); }, 1.f, 1.f);
}

void PearlIndicator::Tick() {
    if (platform::Text* t = text.get()) t->text = mission::groupedNumber(Database::Instance().Pearl());
}
