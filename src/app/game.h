#pragma once
// Setting up the engine the way the game runs it, and the plain game loop.
#include <filesystem>
#include <memory>

#include "app/options.h"
#include "platform/engine.h"

namespace app {

/// A fresh engine with the game's services, types and store (the player's store on disk, or the
/// folder given with --data-dir).
/// `InBackground`: the store is opened, and the component types are registered, on workers while
/// the caller goes on (runGame opens the window meanwhile); the store's first use and the first
/// build of objects wait for them.
enum class StoreOpening { Now, InBackground };
std::unique_ptr<platform::Engine> makeGameEngine(const Options& options, StoreOpening opening = StoreOpening::Now);

/// Opens the sound device (not when headless) and the network, which makeGameEngine leaves closed:
/// until then sounds keep their state silently and requests wait. Scenarios and the demo open them
/// at once; runGame opens them itself after the menu's first frame, without holding a frame up.
void openSoundAndNetwork(platform::Engine& engine, const Options& options);

/// A fresh data folder for a run that names none (no --data-dir): scenarios and the demo never
/// touch the player's save. Removed when the guard goes (after the engine that used it).
class ScratchDataDir {
public:
    /// Sets options.dataDir to a new folder "busgame-<purpose>-XXXXXX" when it is unset.
    ScratchDataDir(Options& options, const char* purpose);
    ~ScratchDataDir();
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;
    /// False when the folder could not be made.
    bool ok() const { return ok_; }

private:
    std::filesystem::path path_;
    bool ok_ = true;
};

/// Loads the first scene of the build's list and runs frames until the game quits (or for
/// options.frames frames). Headless frames advance 1/60 s each, as fast as the machine allows.
int runGame(const Options& options);

}  // namespace app
