// The sanitizers' settings every libFuzzer run starts from, built into the fuzz targets so that a
// run by hand gets them as ctest's does; ASAN_OPTIONS and UBSAN_OPTIONS still override each one.
//
// ASan keeps freed memory aside to catch late uses, 256 MB of it by default: a target that parses
// and frees its input a few thousand times a second fills that within two minutes and meets
// libFuzzer's 256 MB limit with a few MB of live heap. 16 MB still holds tens of thousands of
// recently freed blocks.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16:detect_leaks=1"; }

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
