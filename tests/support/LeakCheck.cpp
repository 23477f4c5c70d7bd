// In the sanitizer build, the leak check runs once all tests have ended and before the
// process starts to exit. At exit the check would come last, from the sanitizer runtime's own
// library destructor, after Mesa's and LLVM's exit handlers and destructors have begun to end
// the GL driver's threads (llvmpipe's rasterisers and its thread pools, some thirty threads
// under the tests' GL context). Suspending and scanning threads that are ending at that very
// moment sometimes crashed the leak checker itself (signal 11 in its tracer). Here every
// thread is still idle and alive; the exit check is then skipped by the runtime.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define BARDWYN_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BARDWYN_LEAK_CHECK 1
#endif
#endif

#ifdef BARDWYN_LEAK_CHECK
#include <sanitizer/lsan_interface.h>

// No library is unloaded before the check. SDL unloads the EGL and GL libraries when the game
// shuts down, and they unload Mesa's driver: the report of what those libraries keep would
// then name no library, so the suppressions of tools/sanitizers/lsan.supp could not match it.
// The process's own definition is taken by every library's call.
extern "C" int dlclose(void*) { return 0; }

namespace {

class LeakCheckBeforeExit : public ::testing::Environment {
public:
    void TearDown() override { __lsan_do_leak_check(); }
};

const ::testing::Environment* const g_leakCheck = ::testing::AddGlobalTestEnvironment(new LeakCheckBeforeExit);

} // namespace
#endif
