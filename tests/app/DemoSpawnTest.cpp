// Units made at run time in the demo mission: the held-back destroyer "reserve" placed beside the
// escort by Spawn, the pair that demo01.lua queues with SpawnNew near the harbour, and the script
// functions' other paths on the same scene. The application runs demo01 headless in this process
// with "fixfps" (one 50 ms step a frame).
#include "ai/SupportManager.h"
#include "app/Game.h"

#include "core/math/Matrix4.h"
#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"
#include "world/entity/Entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class DemoSpawnTest : public cDemoGameFixture {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame(50000);
    }
    bool Run(const std::string& text) { return g_Game->Context().DoString(text.c_str()) == 0; }
    // The call raised its binding's failure of argument 1.
    bool FailsOnItsFirstArgument(const std::string& call) {
        return Run("local ok, err = pcall(function() " + call +
                   " end)\nassert(not ok and string.find(err, 'failed: argument 1'))");
    }
    static float Horizontal(const cVector3& a, const cVector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

TEST_F(DemoSpawnTest, TheReserveComesAheadOfTheEscortAndTheHarbourPairIsPlacedByTheSupportManager) {
    cDebugLogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond));
    SEntity* escort = FindEntity("escort");
    SEntity* reserve = FindEntity("reserve");
    ASSERT_NE(escort, nullptr);
    ASSERT_NE(reserve, nullptr);
    EXPECT_TRUE(cDebugLogCapture::HasPrefix("Spawn reserve: placed at ("));
    EXPECT_EQ(reserve->party, 0);
    // 1,500 to 3,000 from the escort (nearer, the raider's 2,000 of enemy clearance cover the
    // sector), within 45 degrees of its heading either side, facing it.
    const cMatrix4& e = escort->GetWorldMatrix();
    const cMatrix4& r = reserve->GetWorldMatrix();
    const float distance = Horizontal(r.Translation(), e.Translation());
    EXPECT_GE(distance, 1499.0f);
    EXPECT_LE(distance, 3001.0f);
    const cVector3 out = r.Translation() - e.Translation();
    const cVector3 ahead = e.Axis(2);
    const float cosine = (out.x * ahead.x + out.z * ahead.z) / (distance * std::hypot(ahead.x, ahead.z));
    EXPECT_GE(cosine, std::cos(0.7854f) - 1e-3f);
    const cVector3 facing = r.Axis(2);
    EXPECT_LT((facing.x * out.x + facing.z * out.z) / distance, -0.99f);

    // The pair is queued once and spawns within a few attempts.
    EXPECT_TRUE(cDebugLogCapture::HasPrefix("MSupportManager: request "));
    Frames(100);
    SEntity* first = FindEntity("harbour_pair_1");
    SEntity* second = FindEntity("harbour_pair_2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->party, 0);
    EXPECT_FALSE(MSupportManager::Instance()->IsIdRequested("harbour_pair"));
    bool queued = false;
    bool spawned = false;
    for (const std::string& line : cDebugLogCapture::Lines()) {
        queued = queued ||
                 (line.find("MSupportManager: request ") == 0 && line.find("queued (2 members)") != std::string::npos);
        spawned =
            spawned || (line.find("MSupportManager: request ") == 0 && line.find(" spawned") != std::string::npos);
    }
    EXPECT_TRUE(queued);
    EXPECT_TRUE(spawned);
    // Side by side, 1,500 to 3,500 out from the harbour.
    SEntity* harbour = FindEntity("nav_harbour");
    ASSERT_NE(harbour, nullptr);
    const float fromHarbour =
        Horizontal(first->GetWorldMatrix().Translation(), harbour->GetWorldMatrix().Translation());
    EXPECT_GE(fromHarbour, 1450.0f);
    EXPECT_LE(fromHarbour, 3550.0f);
    EXPECT_GT(Horizontal(first->GetWorldMatrix().Translation(), second->GetWorldMatrix().Translation()), 20.0f);
}

TEST_F(DemoSpawnTest, AGroupRemovedByItsIdNeverComes) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond));
    // A group whose sector lies far off the playfield waits in the queue (the range of 1e9 ends
    // at the playfield's diagonal).
    ASSERT_TRUE(Run("SpawnNew({party = 1, id = 'Later', groupMembers = {{Type = 3, Name = 'later_1'}},\n"
                    "  area = {refPos = DoVector3(900000, 0, 900000), angleRange = {-0.1, 0.1},\n"
                    "          distRange = {0, 1e9}}})"));
    Frames(40);
    EXPECT_EQ(g_Game->Context().DoString("assert(SpawnNewIDIsRequested('LATER'))"), 0);
    EXPECT_EQ(g_Game->Context().DoString("assert(not SpawnNewIDIsRequested('Later '))"), 0);
    ASSERT_TRUE(Run("SpawnNewIDRemove('later')"));
    EXPECT_EQ(g_Game->Context().DoString("assert(not SpawnNewIDIsRequested('Later'))"), 0);
    Frames(20);
    EXPECT_EQ(FindEntity("later_1"), nullptr);
}

TEST_F(DemoSpawnTest, ScriptsGetAnErrorForAnUnknownTemplateOrAGroupWithoutItsArea) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond));
    const size_t queued = MSupportManager::Instance()->Queue().size();
    const char* const calls[] = {
        "Spawn('no_such_template', 0, DoVector3(0, 0, 0), 100, 200, 0, 0, 0)",
        "GenerateObject('no_such_template')",
        "SpawnLight('no_such_template', DoVector3(0, 0, 0))",
        "SpawnNew({groupMembers = {{Type = 3, Name = 'x'}}})",
        "SpawnNew({groupMembers = {{Type = 3, Name = 'x'}}, area = {angleRange = {0, 1}}})",
        "SpawnNew({groupMembers = {{Type = 3, Name = 'x'}}, area = {refPos = DoVector3(0, 0, 0)}})",
        "SpawnNew({groupMembers = {{Name = 'x'}}, area = {refPos = DoVector3(0, 0, 0), angleRange = {0, 1}}})",
        "SpawnNew({groupMembers = {{Type = 3}}, area = {refPos = DoVector3(0, 0, 0), angleRange = {0, 1}}})",
    };
    for (const char* call : calls)
        EXPECT_TRUE(FailsOnItsFirstArgument(call)) << call;
    EXPECT_EQ(MSupportManager::Instance()->Queue().size(), queued);
}

TEST_F(DemoSpawnTest, TheTemplateFunctionsPlaceWhereTheScriptSays) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond));
    // Relative angles 0..0 at 300: straight ahead of the escort, facing it.
    ASSERT_TRUE(Run("Spawn('reserve', 1, FindEntity('escort'), 300, 300, 0, 0, 0, 'ahead')"));
    SEntity* ahead = FindEntity("ahead");
    ASSERT_NE(ahead, nullptr);
    const cMatrix4& e = FindEntity("escort")->GetWorldMatrix();
    const cMatrix4& a = ahead->GetWorldMatrix();
    const cVector3 expected = e.Translation() + e.Axis(2) * (300.0f / std::hypot(e.m[2][0], e.m[2][2]));
    EXPECT_NEAR(a.Translation().x, expected.x, 0.5f);
    EXPECT_NEAR(a.Translation().z, expected.z, 0.5f);
    EXPECT_NEAR(a.Axis(2).x * e.Axis(2).x + a.Axis(2).z * e.Axis(2).z, -1.0f, 1e-3f);
    // Nine arguments whose ninth is true: the randomised search, and the template's name.
    ASSERT_TRUE(Run("searched = Spawn('reserve', 0, DoVector3(-1500, 0, 1500), 200, 600, 0, -180, 180, true)\n"
                    "assert(searched ~= nil and searched.Name == 'reserve')"));
    // A vector as the second argument of GenerateObject: the template's own rotation stays.
    ASSERT_TRUE(Run("GenerateObject('reserve', 'generated', DoVector3(-2500, 0, 2500))"));
    SEntity* generated = FindEntity("generated");
    ASSERT_NE(generated, nullptr);
    EXPECT_NEAR(generated->GetWorldMatrix().Axis(2).z, 1.0f, 1e-4f);
    EXPECT_NEAR(generated->GetWorldMatrix().Translation().x, -2500.0f, 0.01f);
    // SpawnLight: the rotation about y by -ry at the position, with its name.
    ASSERT_TRUE(Run("SpawnLight('reserve', DoVector3(2500, 0, 2500), DoVector3(0, 1.5707964, 0), 'light')"));
    SEntity* light = FindEntity("light");
    ASSERT_NE(light, nullptr);
    const cMatrix4& l = light->GetWorldMatrix();
    EXPECT_NEAR(l.Translation().x, 2500.0f, 0.01f);
    EXPECT_NEAR(l.Translation().z, 2500.0f, 0.01f);
    // RotY(-pi/2): the forward row is (-1, 0, 0).
    EXPECT_NEAR(l.Axis(2).x, -1.0f, 1e-4f);
}

} // namespace
