#pragma once
// Setting up the engine the way the game runs it, and the plain game loop.
#include <memory>

#include "app/options.h"
#include "platform/engine.h"

namespace app {

/// A fresh engine with the game's services, types and store (the player's store on disk, or the
/// folder given with --data-dir).
std::unique_ptr<platform::Engine> makeGameEngine(const Options& options);

/// Loads the first scene of the build's list and runs frames until the game quits (or for
/// options.frames frames). Headless frames advance 1/60 s each, as fast as the machine allows.
int runGame(const Options& options);

}  // namespace app
