#pragma once
// Marks a bus template that the garage does not sell: it can only be had through other means.
// No data, no behaviour; the garage only looks for it on a bus instance.
#include "platform/component.h"

class CarIsSpecial : public platform::Component {};
