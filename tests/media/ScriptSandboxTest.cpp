/*
 * Runs short Lua sources through script::RunDataScript and checks the outcome it returns, what the
 * script recorded before it ended, and the message boxes raised. Run writes each source over the
 * same scratch file, and scripts report back by calling Mark. Recorded marks and messages add up
 * over the runs of one test, so a test that judges each run separately has to clear both in
 * between.
 */
#include "media/ScriptSandbox.h"

#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using script::ScriptOutcome;

// Runs scripts from a scratch folder with one game function, Mark(text), that records its
// argument, and records the message boxes instead of showing them.
class ScriptSandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's folder.
        folder = fs::temp_directory_path() / ("bardwyn-sandbox-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // The list is static and outlives the fixture object, so marks of an earlier test would
        // still be in it; messages starts empty with each fixture.
        marks().clear();
        platform::SetMessageBoxHook([this](const std::string& text, const std::string&) { messages.push_back(text); });
    }
    void TearDown() override
    {
        // The hook captures this, so it has to go before the fixture is destroyed.
        platform::SetMessageBoxHook({});
        fs::remove_all(folder);
    }

    ScriptOutcome Run(const std::string& source, const script::ScriptLimits& limits = {})
    {
        const std::string path = (folder / "Page.lua").string();
        // The temporary stream closes at the end of this statement, so the source is on disk
        // before the script is run.
        std::ofstream(path, std::ios::binary) << source;
        return script::RunDataScript(
            path, [](lua_State* state) { lua_register(state, "Mark", Mark); }, limits);
    }

    // Static because Mark is a plain C function for Lua and has no fixture object to reach.
    static std::vector<std::string>& marks()
    {
        static std::vector<std::string> recorded;
        return recorded;
    }
    static int Mark(lua_State* state)
    {
        // Null when the argument is neither a string nor a number; it is recorded as an empty
        // string.
        const char* text = lua_tostring(state, 1);
        marks().push_back(text ? text : "");
        return 0;
    }

    fs::path folder;
    std::vector<std::string> messages;
};

TEST_F(ScriptSandboxTest, LibrariesThatReachOutsideTheGameAreAbsent)
{
    const fs::path outside = folder / "written-by-script";
    const std::string attempts[] = {
        "io.open('" + outside.string() + "', 'w'):write('x')",
        "os.execute('touch " + outside.string() + "')",
        "os.exit(7)",
        "require('io')",
        "dofile('/etc/hostname')",
        "loadfile('/etc/hostname')",
        "loadstring('return 1')",
        "load(function() return nil end)",
        "debug.sethook()",
        "package.loadlib('libc.so.6', 'system')",
        "coroutine.wrap(function() end)()",
    };
    for (const std::string& attempt : attempts) {
        EXPECT_EQ(Run("Mark('before') " + attempt + " Mark('after')"), ScriptOutcome::Failed) << attempt;
        EXPECT_FALSE(fs::exists(outside)) << attempt;
    }
    // Every attempt was stopped at the call, after what came before it.
    EXPECT_EQ(marks(), std::vector<std::string>(std::size(attempts), "before"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(ScriptSandboxTest, LayoutStillHasTheBaseFunctionsAndMath)
{
    // The pieces join as "2", "function", "2" and "3".
    EXPECT_EQ(Run("Mark(tostring(math.floor(2.5)) .. type(pairs) .. select('#', 1, 2) .. tostring(#{1, 2, 3}))"),
              ScriptOutcome::Ran);
    EXPECT_EQ(marks(), std::vector<std::string>{"2function23"});
}

TEST_F(ScriptSandboxTest, RunawayScriptsAreStoppedWithAMessageNamingThemAndKeepWhatTheySet)
{
    struct Case {
        const char* source;
        ScriptOutcome outcome;
        const char* messageWord;
    };
    // The pcall case checks that a script cannot catch the stop and carry on. The tail call reuses
    // its stack frame, so it runs out of instructions rather than stack.
    const Case cases[] = {
        {"Mark('kept') while true do end", ScriptOutcome::TimedOut, "longer"},
        {"Mark('kept') while true do pcall(function() while true do end end) end", ScriptOutcome::TimedOut, "longer"},
        {"Mark('kept') local function f() return f() end f()", ScriptOutcome::TimedOut, "longer"},
        {"Mark('kept') local t = {} for i = 1, 1e9 do t[i] = i end", ScriptOutcome::OutOfMemory, "memory"},
        {"Mark('kept') local s = 'x' while true do s = s .. s end", ScriptOutcome::OutOfMemory, "memory"},
    };
    for (const Case& c : cases) {
        marks().clear();
        messages.clear();
        EXPECT_EQ(Run(c.source), c.outcome) << c.source;
        EXPECT_EQ(marks(), std::vector<std::string>{"kept"}) << c.source;
        // An assertion, because messages[0] is read next.
        ASSERT_EQ(messages.size(), 1u) << c.source;
        EXPECT_NE(messages[0].find((folder / "Page.lua").string()), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(c.messageWord), std::string::npos) << messages[0];
    }
}

TEST_F(ScriptSandboxTest, TheBudgetCountsInstructionsSoAnOrdinaryScriptRunsWhole)
{
    script::ScriptLimits tight;
    tight.instructions = 20'000;
    // An empty loop costs about one instruction a pass: 1,000 passes fit in 20,000, 100,000 do
    // not.
    EXPECT_EQ(Run("for i = 1, 1000 do end Mark('done')", tight), ScriptOutcome::Ran);
    EXPECT_EQ(Run("for i = 1, 100000 do end Mark('never')", tight), ScriptOutcome::TimedOut);
    EXPECT_EQ(marks(), std::vector<std::string>{"done"});
}

TEST_F(ScriptSandboxTest, PrecompiledChunksAndMissingFilesAreNotRun)
{
    EXPECT_EQ(Run(std::string(LUA_SIGNATURE) + "Q\x01\x04\x08\x04\x08"), ScriptOutcome::Failed);
    EXPECT_EQ(script::RunDataScript((folder / "Absent.lua").string(), [](lua_State*) {}), ScriptOutcome::Missing);
    EXPECT_EQ(Run("Mark('x' .. )"), ScriptOutcome::Failed);
    EXPECT_TRUE(marks().empty());
    // Unlike a script stopped at a limit, these failures raise no message box.
    EXPECT_TRUE(messages.empty());
}

} // namespace
