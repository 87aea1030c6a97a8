#pragma once
// What the in-level pearl offers share: the price check and the payment.
#include "platform/object.h"

class StartPointScript;

namespace menus {

/// The running mission controller when `price` pearls are paid for an offer on it: nullptr, and
/// nothing paid, when the balance is short (then `nomoney` is shown) or when no level is running
/// (logged with `who`, so pearls are never taken for nothing).
StartPointScript* payPearlsForOffer(int price, platform::GameObject* nomoney, const platform::GameObject& who);

}  // namespace menus
