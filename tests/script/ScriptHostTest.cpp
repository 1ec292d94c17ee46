#include "script/ScriptHost.h"

#include "core/thread/JobBatch.h"
#include "script/ScriptArgList.h"
#include "script/ScriptContext.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every script notes what ran into the global Log.
constexpr const char* kPrelude = "Log = ''\nfunction Note(s) Log = Log .. s .. ' ' end\n";

class ScriptHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("Scripts/Fundamentals.lua", kPrelude);
        ASSERT_TRUE(host.Start());
    }

    // The value of a Lua expression as text.
    std::string Eval(const std::string& expression) {
        cScriptArgList results;
        cString error;
        EXPECT_EQ(host.State()->DoString(("return tostring(" + expression + ")").c_str(), &results, &error, 2), 0)
            << error.CStr();
        return results.Count() == 1 ? results[0].String().CStr() : "<none>";
    }
    void Run(const char* chunk) {
        cString error;
        ASSERT_EQ(host.State()->DoString(chunk, nullptr, &error, 2), 0) << error.CStr();
    }
    int32_t Top() { return host.State()->GetTop(); }

    cScriptFolder folder;
    cScriptErrorCapture errors;
    MScriptHost host;
};

} // namespace

TEST_F(ScriptHostTest, StartPreparesTheGameState) {
    EXPECT_EQ(Eval("PC"), "true");
    EXPECT_EQ(Eval("type(debugtrap)"), "function");
    EXPECT_EQ(Eval("type(Note)"), "function");
    EXPECT_EQ(Eval("type(io) .. type(os) .. type(debug) .. type(package)"), "tabletabletablenil");
    EXPECT_EQ(MScriptHost::Current(), &host);
    host.DestroyState();
    EXPECT_EQ(host.State(), nullptr);
    host.Call(nullptr, "Note");
    host.Autoload();
}

TEST_F(ScriptHostTest, FoldersRunLuabFilesFirstAndSkipTheirTwins) {
    folder.Write("Scripts/Global/A.luab", "Note('A.luab')");
    folder.Write("Scripts/Global/a.lua", "Note('a.lua')");
    folder.Write("Scripts/Global/b.lua", "Note('b.lua')");
    folder.Write("Scripts/Global/Broken.luab", "Note('Broken.luab'");
    folder.Write("Scripts/Global/broken.lua", "Note('broken.lua')");
    folder.Write("Scripts/Global/Fails.luab", "Note('Fails.luab') error('fails at run time')");
    folder.Write("Scripts/Global/fails.lua", "Note('fails.lua')");
    folder.Write("Scripts/Global/Sub/C.LUAB", "Note('C.LUAB')");
    folder.Write("Scripts/Global/Sub/c.lua", "Note('c.lua')");
    folder.Write("Scripts/Global/readme.txt", "Note('readme')");
    host.LoadFolder("Scripts\\Global\\", true);
    // A ".luab" that does not compile does not hide its twin; one that compiled does, even when it
    // then failed.
    EXPECT_EQ(Eval("Log"), "A.luab Fails.luab C.LUAB b.lua broken.lua ");
    EXPECT_EQ(errors.Count(), 2);
    EXPECT_TRUE(errors.Has("scripts/global/broken.luab", "expected"));
    EXPECT_TRUE(errors.Has("scripts/global/fails.luab", "fails at run time"));
    EXPECT_EQ(Top(), 0);
}

TEST_F(ScriptHostTest, AutoloadRecursesIntoGlobalOnly) {
    folder.Write("Scripts/Global/Init.lua", "Note('init')");
    folder.Write("Scripts/Global/Deep/More.lua", "Note('deep')");
    folder.Write("Scripts/DataTables/AutoLoad/Table.lua", "Note('table')");
    folder.Write("Scripts/DataTables/AutoLoad/Sub/Skipped.lua", "Note('skipped')");
    folder.Write("Scripts/DataTables/Other.lua", "Note('other')");
    host.Autoload();
    EXPECT_EQ(Eval("Log"), "deep init table ");
}

TEST_F(ScriptHostTest, MissionsRunWithTheirContentVariants) {
    folder.Write("Scripts/Missions/M01.lua", "Note('m01')");
    folder.Write("Scripts/Missions/M01_PackB.lua", "Note('m01_PackB')");
    folder.Write("Scripts/Missions/M02_PackA.lua", "Note('m02_PackA')");
    folder.FileSystem()->AddContentName("PackA");
    folder.FileSystem()->AddContentName("PackB");
    host.LoadMission("m01");
    host.LoadMission("Missing");
    EXPECT_EQ(Eval("Log"), "m01 m01_PackB ");
}

TEST_F(ScriptHostTest, CallsPassTheEntityTableArgumentsAndStackCopies) {
    Run("thisTable = {['12'] = {id = 12}}\n"
        "a = {b = {c = function(...) Args = {...} Count = select('#', ...) end}}");
    const cString key("12");
    cScriptValueArray arguments;
    arguments.Add(cScriptArg::FromNumber(5));
    arguments.Add(cScriptArg::FromString("x"));
    arguments.Add(cScriptArg());
    host.Call(&key, "a.b.c", &arguments);
    EXPECT_EQ(Eval("Count"), "4");
    EXPECT_EQ(Eval("Args[1].id .. Args[2] .. Args[3] .. tostring(Args[4])"), "125xnil");

    lua_State* lua = host.State()->Get();
    for (int i = 1; i <= 5; ++i)
        lua_pushnumber(lua, i * 10);
    host.Call(nullptr, "a.b.c", &arguments, -2, -1);
    EXPECT_EQ(Top(), 5);
    EXPECT_EQ(Eval("Count .. ':' .. Args[4] .. ',' .. Args[5]"), "5:40,50");
    host.Call(nullptr, "a.b.c", nullptr, -9, 3);
    EXPECT_EQ(Eval("Count .. ':' .. Args[1] .. ',' .. Args[3]"), "3:10,30") << "a range is cut to the stack";
    host.Call(nullptr, "a.b.c", nullptr, 4, 2);
    EXPECT_EQ(Eval("Count"), "0");
    host.State()->SetTop(0);

    const cString noKey;
    host.Call(&noKey, "a.b.c");
    EXPECT_EQ(Eval("Count"), "0") << "an empty key passes no entity";
}

TEST_F(ScriptHostTest, FailingCallsGoThroughDebugtrapAndRestoreTheStack) {
    Run("a = {n = 5, f = function() error('boom') end}");
    lua_pushstring(host.State()->Get(), "caller's value");
    const char* paths[] = {"a.f", "missing.fn", "a.n.deeper", "a..f", "a.n"};
    for (const char* path : paths) {
        errors.Errors().clear();
        host.Call(nullptr, path);
        EXPECT_EQ(Top(), 1) << path;
        ASSERT_EQ(errors.Count(), 1) << path;
        EXPECT_EQ(errors.Errors()[0].chunk, "debugtrap");
        EXPECT_NE(errors.Errors()[0].message.find("stack traceback"), std::string::npos) << path;
    }
    EXPECT_TRUE(errors.Has("debugtrap", "attempt to call"));

    // A script's own handler takes the error instead.
    errors.Errors().clear();
    Run("function debugtrap(message) Trapped = message end");
    host.Call(nullptr, "a.f");
    EXPECT_NE(Eval("Trapped").find("boom"), std::string::npos);
    EXPECT_EQ(errors.Count(), 0);

    // Without any handler the error is dropped all the same.
    Run("debugtrap = nil");
    host.Call(nullptr, "a.f");
    EXPECT_EQ(Top(), 1);
}

TEST_F(ScriptHostTest, CallNowCollectsTheHandlerAndTheResults) {
    Run("function Pair(x) return x, x * 2 end");
    cScriptArgList results;
    cScriptValueArray arguments;
    arguments.Add(cScriptArg::FromNumber(4));
    host.CallNow(nullptr, "Pair", &arguments, 0, 0, &results, false);
    ASSERT_EQ(results.Count(), 3);
    EXPECT_STREQ(results[0].String().CStr(), "<Function>");
    EXPECT_EQ(results[1].Number(), 4.0f);
    EXPECT_EQ(results[2].Number(), 8.0f);
    EXPECT_EQ(Top(), 0);
}

namespace {

// Makes calls from inside a worker batch, each with arguments that are gone when it returns.
class cCallingJob : public cJob {
public:
    explicit cCallingJob(MScriptHost& host) : host(host) {}
    void Run(uintptr_t argument) override {
        for (int i = 0; i < 3; ++i) {
            cScriptValueArray arguments;
            arguments.Add(cScriptArg::FromNumber(static_cast<int32_t>(argument * 10 + i)));
            host.Call(nullptr, "Record", &arguments);
        }
    }
    MScriptHost& host;
};

int RunQueueAgain(lua_State*) {
    MScriptHost::Current()->RunQueuedCalls();
    return 0;
}

} // namespace

TEST_F(ScriptHostTest, CallsMadeDuringABatchRunInOrderAfterIt) {
    Run("function Record(n) Note(n) end");
    cCallingJob job(host);
    cJobBatch* batch = GetJobBatch();
    batch->Push(&job, 1);
    batch->Run(false);
    EXPECT_EQ(host.QueuedCallCount(), 3);
    EXPECT_EQ(Eval("Log"), "");
    host.RunQueuedCalls();
    EXPECT_EQ(Eval("Log"), "10 11 12 ");
    EXPECT_EQ(host.QueuedCallCount(), 0);

    // From every worker at once: nothing is lost.
    for (uintptr_t i = 0; i < 64; ++i)
        batch->Push(&job, i);
    batch->Run(true);
    EXPECT_EQ(host.QueuedCallCount(), 192);
    Run("Log = ''");
    host.RunQueuedCalls();
    EXPECT_EQ(Eval("select(2, Log:gsub(' ', ''))"), "192");
}

TEST_F(ScriptHostTest, AQueuedCallThatRunsTheQueueAgainRunsOnce) {
    host.State()->RegisterFunction("SpawnEntity", RunQueueAgain);
    Run("function Spawn() Note('spawn') SpawnEntity() Note('spawned') end\n"
        "function Second() Note('second') end");
    class cQueueingJob : public cJob {
    public:
        explicit cQueueingJob(MScriptHost& host) : host(host) {}
        void Run(uintptr_t) override {
            host.Call(nullptr, "Spawn");
            host.Call(nullptr, "Second");
        }
        MScriptHost& host;
    } job(host);
    GetJobBatch()->Push(&job, 0);
    GetJobBatch()->Run(false);
    host.RunQueuedCalls();
    EXPECT_EQ(Eval("Log"), "spawn second spawned ");
}

TEST_F(ScriptHostTest, AMultiplayerClientDropsCallsButNotForcedOnes) {
    host.SetMultiplayerClient(true);
    host.Call(nullptr, "Note", nullptr);
    cScriptValueArray arguments;
    arguments.Add(cScriptArg::FromString("forced"));
    host.CallNow(nullptr, "Note", &arguments, 0, 0, nullptr, false);
    EXPECT_EQ(Eval("Log"), "");
    host.CallForced(nullptr, "Note", &arguments);
    EXPECT_EQ(Eval("Log"), "forced ");
    host.SetMultiplayerClient(false);
    host.Call(nullptr, "Note", &arguments);
    EXPECT_EQ(Eval("Log"), "forced forced ");
}

namespace {

cScriptContext* g_gameContext = nullptr;

// A script function that, like the class registries, reads through the game's own context while
// a call is running, and returns what it leaves above its frame.
int ReadThroughGameContext(lua_State*) {
    const cScriptFrame frame = g_gameContext->OpenFrame();
    {
        cScriptValue first = g_gameContext->Globals().Field("a");
        const cScriptValue second = g_gameContext->Globals().Field("b");
        first.Release();
    }
    return frame.Count();
}

} // namespace

TEST_F(ScriptHostTest, TheGameContextsHandlesSurviveACall) {
    cScriptContext context;
    context.SetState(host.State()->Get());
    host.SetScriptContext(&context);
    g_gameContext = &context;
    host.State()->RegisterFunction("ReadThroughGameContext", ReadThroughGameContext);
    Run("a = {1} b = {2} t = {x = 30} function Probe() Returned = select('#', ReadThroughGameContext()) end");

    const cScriptValue held = context.Globals().Field("t");
    host.Call(nullptr, "Probe");
    EXPECT_EQ(Eval("Returned"), "0") << "the call's handles got slots of their own";
    EXPECT_EQ(Top(), 1);
    EXPECT_EQ(held.Field("x").ToInt(), 30);
    EXPECT_EQ(context.SlotBase(), 0);
    EXPECT_EQ(Eval("type(DoFile)"), "function");
}

namespace {

int OpenFileBlock(lua_State*) {
    GetFileSystem()->BeginFileBlock("Script_Block", true);
    return 0;
}

} // namespace

TEST_F(ScriptHostTest, ACallClosesTheFileBlockItsScriptLeftOpen) {
    host.State()->RegisterFunction("OpenFileBlock", OpenFileBlock);
    Run("function Leaves() OpenFileBlock() end\n"
        "function LeavesTwo() OpenFileBlock() OpenFileBlock() end\n"
        "function Fails() OpenFileBlock() error('after the block') end");
    cFileSystem* fileSystem = folder.FileSystem();
    fileSystem->BeginFileBlock("Caller", true);
    host.Call(nullptr, "Leaves");
    EXPECT_EQ(fileSystem->BlockDepth(), 1);
    EXPECT_STREQ(fileSystem->CurrentBlockName().CStr(), "Caller");
    host.Call(nullptr, "Fails");
    EXPECT_EQ(fileSystem->BlockDepth(), 1);
    host.Call(nullptr, "LeavesTwo");
    EXPECT_EQ(fileSystem->BlockDepth(), 2) << "one block is closed per call";
    host.Call(nullptr, "Note");
    EXPECT_EQ(fileSystem->BlockDepth(), 2) << "a call that opens none closes none";
}

TEST_F(ScriptHostTest, CallsWorkUnderAMetatableOnTheGlobals) {
    Run("Ships = {Move = function(x) Note('moved ' .. x) end}\n"
        "setmetatable(_G, {__index = function(t, k) if k == 'Alias' then return Ships end end})");
    cScriptValueArray arguments;
    arguments.Add(cScriptArg::FromNumber(3));
    host.Call(nullptr, "Ships.Move", &arguments);
    host.Call(nullptr, "Alias.Move", &arguments);
    host.Call(nullptr, "Missing.Move", &arguments);
    EXPECT_EQ(Eval("Log"), "moved 3 moved 3 ");
    EXPECT_TRUE(errors.Has("debugtrap", "attempt to call"));
    EXPECT_EQ(Top(), 0);
}

// One event's callbacks: each path in turn with copies of the same stack values; a failing or
// missing callback goes to the handler and the next still runs; a callback that sets a metatable
// on the globals is honoured by the walks after it; a file block left open is closed after its call.
TEST_F(ScriptHostTest, CallEachNowRunsEveryPathWithCopiesOfTheSameValues) {
    host.State()->RegisterFunction("OpenFileBlock", OpenFileBlock);
    Run("function First(a, b, ...) Note('first ' .. a .. b .. select('#', ...)) end\n"
        "Deep = {Second = function(a, b) Note('second ' .. a .. b) end}\n"
        "function Fails() error('boom') end\n"
        "function Aliases(a) Note('alias ' .. a) "
        "  setmetatable(_G, {__index = function(t, k) if k == 'Alias' then return Deep end end}) end\n"
        "function Leaves(a) Note('leaves ' .. a) OpenFileBlock() OpenFileBlock() end");
    cFileSystem* fileSystem = folder.FileSystem();
    fileSystem->BeginFileBlock("Caller", true);
    lua_State* lua = host.State()->Get();
    lua_pushstring(lua, "below");
    lua_pushstring(lua, "x");
    lua_pushnumber(lua, 7);
    const cString names[] = {"First", "Fails", "Missing.fn", "Deep.Second", "Aliases", "Alias.Second", "Leaves"};
    const cString* paths[] = {&names[0], &names[1], &names[2], &names[3], &names[4], &names[5], &names[6], &names[6]};
    static std::string told;
    told.clear();
    host.CallEachNow(paths, 2, 3, [](const cString& path) { told += std::string(path.CStr()) + ";"; });
    EXPECT_EQ(Eval("Log"), "first x70 second x7 alias x second x7 leaves x leaves x ");
    EXPECT_EQ(told, "First;Fails;Missing.fn;Deep.Second;Aliases;Alias.Second;Leaves;Leaves;");
    EXPECT_EQ(errors.Count(), 2);
    EXPECT_TRUE(errors.Has("debugtrap", "boom"));
    EXPECT_EQ(Top(), 3) << "the caller's values stay, nothing is left above them";
    EXPECT_EQ(fileSystem->BlockDepth(), 3) << "one block is closed after each call, as Call does";

    // An empty range passes no values; a multiplayer client runs nothing.
    Run("Log = ''");
    const cString* one[] = {&names[0]};
    host.CallEachNow(one, 4, 3);
    EXPECT_TRUE(errors.Has("debugtrap", "concatenate")) << "First got no values";
    host.SetMultiplayerClient(true);
    Run("Log = ''");
    host.CallEachNow(paths, 2, 3);
    EXPECT_EQ(Eval("Log"), "");
    host.SetMultiplayerClient(false);
    EXPECT_EQ(Top(), 3);
}
