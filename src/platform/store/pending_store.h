#pragma once
// A store that is still being opened on another thread (the save file is checked and its backup
// renewed while the window opens). Every call first waits for the opening to finish, then goes
// to the store it gave; destroying it waits too. Game thread only, like every store.
#include <future>
#include <memory>

#include "platform/store.h"

namespace platform {

/// `opening` must give a store (never null), or throw, which the first call then rethrows.
std::unique_ptr<Store> makePendingStore(std::future<std::unique_ptr<Store>> opening);

}  // namespace platform
