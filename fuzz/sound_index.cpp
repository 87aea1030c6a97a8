// The sound list (sounds/index.json): names to files of the sounds folder, each file's header read.
// The input is the list; the folder holds the shipped clips next to it.
#include "platform/audio.h"
#include "support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    const fuzz::fs::path sounds = fuzz::scratch() / "sounds";
    fuzz::fs::create_directories(sounds);
    for (const auto& entry : fuzz::fs::directory_iterator(fuzz::fs::path(BUSGAME_ASSETS_DIR) / "sounds"))
        if (entry.path().extension() == ".wav") fuzz::fs::copy_file(entry.path(), sounds / entry.path().filename());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::fs::path sounds = fuzz::scratch() / "sounds";
    fuzz::writeFile(sounds / "index.json", fuzz::text(data, size));
    auto library = platform::SoundLibrary::load(sounds);
    for (const auto& clip : library.clips()) {
        FUZZ_CHECK(clip.seconds >= 0, "a listed clip has a length");
        FUZZ_CHECK(clip.file.parent_path() == sounds, "a listed clip is a file of the sounds folder");
    }
    return 0;
}
