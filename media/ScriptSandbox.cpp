#include "media/ScriptSandbox.h"

#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace script {
namespace {

constexpr size_t kMaxScriptBytes = 1u << 20;
constexpr int kInstructionsPerHook = 1000;

// Global functions of the base library that reach files or turn strings into code (which
// would also accept precompiled chunks), and the coroutine library, which layout never needs.
constexpr const char* kRemovedGlobals[] = {"dofile", "loadfile", "load", "loadstring", "coroutine"};

// One run's budget; the allocator's user data, so the hook finds it through lua_getallocf.
struct ScriptRun {
    size_t usedBytes = 0;
    size_t capBytes = 0;
    bool memoryExceeded = false;
    long instructionsLeft = 0;
    bool timedOut = false;
};

void* CappedAllocate(void* userData, void* block, size_t oldSize, size_t newSize)
{
    auto& run = *static_cast<ScriptRun*>(userData);
    if (newSize == 0) {
        std::free(block);
        run.usedBytes -= oldSize;
        return nullptr;
    }
    // Lua expects shrinking to succeed; only growth counts against the cap.
    if (newSize > oldSize && run.usedBytes - oldSize + newSize > run.capBytes) {
        run.memoryExceeded = true;
        return nullptr;
    }
    void* grown = std::realloc(block, newSize);
    if (grown)
        run.usedBytes = run.usedBytes - oldSize + newSize;
    return grown;
}

ScriptRun& RunOf(lua_State* state)
{
    void* userData = nullptr;
    lua_getallocf(state, &userData);
    return *static_cast<ScriptRun*>(userData);
}

// Once the budget is spent every instruction raises the error, so a script that catches it
// with pcall is stopped at its caller's next instruction, up to the outermost level.
void StopWhenBudgetIsSpent(lua_State* state, lua_Debug*)
{
    ScriptRun& run = RunOf(state);
    run.instructionsLeft -= kInstructionsPerHook;
    if (!run.timedOut && run.instructionsLeft > 0)
        return;
    run.timedOut = true;
    lua_sethook(state, StopWhenBudgetIsSpent, LUA_MASKCOUNT, 1);
    luaL_error(state, "the script ran longer than it may");
}

void OpenLibrary(lua_State* state, lua_CFunction open, const char* name)
{
    lua_pushcfunction(state, open);
    lua_pushstring(state, name);
    lua_call(state, 1, 0);
}

void OpenSafeLibraries(lua_State* state)
{
    OpenLibrary(state, luaopen_base, "");
    OpenLibrary(state, luaopen_math, LUA_MATHLIBNAME);
    for (const char* name : kRemovedGlobals) {
        lua_pushnil(state);
        lua_setfield(state, LUA_GLOBALSINDEX, name);
    }
}

bool IsPrecompiled(const std::vector<unsigned char>& source)
{
    return !source.empty() && source[0] == static_cast<unsigned char>(LUA_SIGNATURE[0]);
}

// Runs in a protected call so that running out of memory while opening the libraries or
// registering the functions is caught like any other error.
struct PreparedRun {
    const std::function<void(lua_State*)>* registerFunctions;
    const std::vector<unsigned char>* source;
    const char* chunkName;
};

int PrepareAndRun(lua_State* state)
{
    const auto& prepared = *static_cast<const PreparedRun*>(lua_touserdata(state, 1));
    lua_settop(state, 0);
    OpenSafeLibraries(state);
    (*prepared.registerFunctions)(state);
    const auto* bytes = reinterpret_cast<const char*>(prepared.source->data());
    if (luaL_loadbuffer(state, bytes, prepared.source->size(), prepared.chunkName) != 0)
        return lua_error(state);
    lua_call(state, 0, 0);
    return 0;
}

std::string MegabytesText(size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

} // namespace

ScriptOutcome RunDataScript(const std::string& path, const std::function<void(lua_State*)>& registerFunctions,
                            const ScriptLimits& limits)
{
    std::vector<unsigned char> source;
    if (!platform::ReadWholeFile(path, source, kMaxScriptBytes))
        return ScriptOutcome::Missing;
    if (IsPrecompiled(source)) {
        std::fprintf(stderr, "bardwyn: %s is a precompiled chunk; only script text is run\n", path.c_str());
        return ScriptOutcome::Failed;
    }

    ScriptRun run;
    run.capBytes = limits.memoryBytes;
    lua_State* state = lua_newstate(CappedAllocate, &run);
    if (!state)
        return ScriptOutcome::OutOfMemory;
    const std::string chunkName = "@" + path;
    PreparedRun prepared{&registerFunctions, &source, chunkName.c_str()};
    run.instructionsLeft = limits.instructions;
    lua_sethook(state, StopWhenBudgetIsSpent, LUA_MASKCOUNT, kInstructionsPerHook);
    const int status = lua_cpcall(state, PrepareAndRun, &prepared);
    std::string error;
    if (status != 0 && lua_isstring(state, -1))
        error = lua_tostring(state, -1);
    lua_close(state);

    if (run.timedOut) {
        platform::ShowMessageBox("The script " + path + " was stopped: it ran longer than a script may.",
                                 "Script stopped", platform::MessageIcon::Warning);
        return ScriptOutcome::TimedOut;
    }
    if (run.memoryExceeded) {
        platform::ShowMessageBox("The script " + path + " was stopped: it needed more than " +
                                     MegabytesText(limits.memoryBytes) + " of memory.",
                                 "Script stopped", platform::MessageIcon::Warning);
        return ScriptOutcome::OutOfMemory;
    }
    if (status != 0) {
        std::fprintf(stderr, "bardwyn: %s\n", error.empty() ? path.c_str() : error.c_str());
        return ScriptOutcome::Failed;
    }
    return ScriptOutcome::Ran;
}

} // namespace script
