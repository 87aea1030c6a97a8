#pragma once
// The game's scenes and bus templates parsed once for every level a test process plays.
#include <memory>

#include "platform/engine.h"
#include "platform/parsed_file_cache.h"

namespace leveltest {

/// Makes `engine` share the parsed files with the process's other engines.
inline void shareContent(platform::Engine& engine) {
    static const auto cache = std::make_shared<platform::ParsedFileCache>();
    engine.shareParsedFiles(cache);
}

}  // namespace leveltest
