// Leak-check defaults for address-sanitizer builds of the tool and its tests.
// Both run on Qt's offscreen platform, which never frees its screen (a bare
// QApplication leaks the same 368 bytes). Debian's Qt has no frame pointers,
// so the allocation stacks reach the offscreen plug-in only with the slow
// unwinder. Empty in other builds.
#if defined(__SANITIZE_ADDRESS__)

extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n";
}

#endif
