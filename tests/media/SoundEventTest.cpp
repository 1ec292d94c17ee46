#include "media/SoundEvent.h"

#include "media/SoundLock.h"
#include "support/SoundFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>

using namespace platform;

namespace {

const char* kProject = R"(fev 1
# the demo's events
group guns
    group heavy
      event cannon 3d
        layer sound/events/shot.fsb
      end
    end
    event burst 3d
      layer sound/events/shot.fsb
      parameter rpm 0 1200
      parameter load 0 1
      parameter heat 0 100
      parameter Loop 0 1
    end
    event single 3d
      layer sound/events/shot.fsb
      parameter Stop 0 1
    end
    event plain 3d
      layer sound/events/shot.fsb
    end
    event motor 3d
      distance 40 5000
      layer sound/events/shot.fsb
      parameter load 0 1
      parameter rpm 0 1000
        pitch 0.5 1.5
        volume 0.2 1
    end
end
)";

class SoundEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.Write("sound/events/shot.fsb", SineBank(300, 0.5, 0.3, true));
        f.Write("sound/events/weapons.fev", kProject);
    }
    cRefPtr<cSoundObject> Play(const char* name) {
        return f.system->Play(f.Find(name).Get(), 2, f.system->FindSoundType("engine"), false);
    }
    cSoundFixture f;
};

TEST_F(SoundEventTest, EventPathsNameAProjectAGroupPathAndAnEvent) {
    // Part 0 names the project, the parts between the groups, the last the event.
    const struct {
        const char* name;
        bool event;
        bool plays;
    } cases[] = {
        {"sound/events/weapons.fev:weapons/guns/burst", true, true},
        {"sound/events/weapons.fev:/weapons//guns/burst/", true, true}, // empty parts do not count
        {"sound/events/weapons.fev:weapons/guns/heavy/cannon", true, true},
        {"sound/events/weapons.fev:weapons/guns", false, false}, // under three parts
        {"sound/events/weapons.fev:weapons/rifles/burst", false, false},
        {"sound/events/weapons.fev:weapons/guns/heavy", false, false},
        {"sound/events/missing.fev:weapons/guns/burst", false, true}, // the error sound plays
    };
    for (const auto& c : cases) {
        cRefPtr<cSoundResource> definition = f.Find(c.name);
        EXPECT_EQ(definition->params.mode, 1) << c.name;
        EXPECT_EQ(definition->eventInfo != nullptr, c.event) << c.name;
        EXPECT_EQ(static_cast<bool>(f.system->Play(definition.Get(), 0, 0, false)), c.plays) << c.name;
    }
    cRefPtr<cSoundResource> burst = f.Find("sound/events/weapons.fev:weapons/guns/burst");
    ASSERT_EQ(burst->params.eventParameters.size(), 4u);
    EXPECT_FLOAT_EQ(burst->params.eventParameters[0].maximum, 1200.0f);
}

TEST_F(SoundEventTest, ParametersAreSentOnceAndOnlyTheEventsOwn) {
    cRefPtr<cSoundObject> burst = Play("sound/events/weapons.fev:weapons/guns/burst");
    ASSERT_TRUE(burst);
    auto* event = static_cast<cSoundEvent*>(burst.Get());
    f.Step(0.05f);
    ASSERT_NE(event->event, nullptr);
    burst->SetParameter(2, 42.0f);
    ASSERT_EQ(event->parameters.size(), 3u);
    EXPECT_FALSE(event->parameters[0].changed);
    f.Step(0.05f);
    float sent = 0.0f;
    event->event->GetParameterValue(2, &sent);
    EXPECT_FLOAT_EQ(sent, 42.0f);
    EXPECT_FALSE(event->parameters[0].fetched); // only entry 2 was sent
    burst->SetParameter(2, 42.0f);
    EXPECT_FALSE(event->parametersChanged); // the same value again sends nothing
    for (int32_t index : {-1, 4, 1000})
        burst->SetParameter(index, 1.0f);
    EXPECT_EQ(event->parameters.size(), 3u);
    EXPECT_STREQ(burst->FindParameter("HEAT").name.CStr(), "heat");
    EXPECT_STREQ(burst->FindParameter("none").name.CStr(), "rpm"); // no match: the first
    cRefPtr<cSoundObject> plain = Play("sound/events/weapons.fev:weapons/guns/plain");
    EXPECT_EQ(plain->FindParameter("rpm").name.Length(), 0); // no parameters: a zero record
}

TEST_F(SoundEventTest, ADrivingParameterScalesThePitchAndVolumeTheOwnerSets) {
    cRefPtr<cSoundObject> motor = Play("sound/events/weapons.fev:weapons/guns/motor");
    ASSERT_TRUE(motor);
    auto* event = static_cast<cSoundEvent*>(motor.Get());
    f.Step(0.05f);
    ASSERT_NE(event->event, nullptr);
    const cLayerChannelGroup* group = event->event->GetChannelGroup();
    ASSERT_NE(group, nullptr);
    // At rest the factors of the minimum of "rpm" hold (pitch 0.5, volume 0.2); "load" drives nothing.
    float idleVolume = 0.0f;
    group->GetVolume(&idleVolume);
    const float idlePitch = group->EffectivePitch();
    ASSERT_GT(idleVolume, 0.0f);
    const struct {
        float rpm;
        float pitch;
        float volume;
    } cases[] = {{0.0f, 1.0f, 1.0f}, {500.0f, 2.0f, 3.0f}, {1000.0f, 3.0f, 5.0f}, {4000.0f, 3.0f, 5.0f}};
    for (const auto& c : cases) {
        motor->SetParameter(1, c.rpm);
        motor->SetParameter(0, 0.7f);
        f.Step(0.05f);
        float volume = 0.0f;
        group->GetVolume(&volume);
        EXPECT_NEAR(group->EffectivePitch() / idlePitch, c.pitch, 1e-4f) << c.rpm;
        EXPECT_NEAR(volume / idleVolume, c.volume, 1e-4f) << c.rpm;
    }
    // The owner's own pitch still counts, times the drive.
    motor->pitch = 2.0f;
    motor->refresh = true;
    f.Step(0.05f);
    EXPECT_NEAR(group->EffectivePitch() / idlePitch, 6.0f, 1e-4f);
}

TEST_F(SoundEventTest, StoppingReleasesTheLoopOrStopsAtOnce) {
    cRefPtr<cSoundObject> burst = Play("sound/events/weapons.fev:weapons/guns/burst");
    cRefPtr<cSoundObject> single = Play("sound/events/weapons.fev:weapons/guns/single");
    f.Step(0.05f);
    burst->Stop(false);
    single->Stop(false);
    EXPECT_TRUE(single->IsFinished());
    EXPECT_FALSE(burst->IsFinished()); // the loop is released; the tail plays
    bool finished = false;
    for (int frame = 0; frame < 20 && !finished; ++frame) {
        f.Step(0.05f);
        finished = burst->IsFinished();
    }
    EXPECT_TRUE(finished);
}

TEST_F(SoundEventTest, APauseOfTheOwnerLastsUntilTheNextUpdateAndAnUnroutedTypeSilences) {
    cRefPtr<cSoundObject> burst =
        f.system->Play(f.Find("sound/events/weapons.fev:weapons/guns/burst").Get(), 2, 0, true);
    auto* event = static_cast<cSoundEvent*>(burst.Get());
    f.Step(0.05f);
    event->SetPaused(true);
    bool paused = false;
    f.system->Library()->ChannelGetPaused(event->event->Channels().at(0), &paused);
    EXPECT_TRUE(paused);
    f.Step(0.05f);
    f.system->Library()->ChannelGetPaused(event->event->Channels().at(0), &paused);
    EXPECT_FALSE(paused);

    burst->soundType = f.system->FindSoundType("engine");
    f.Step(0.05f);
    EXPECT_FLOAT_EQ(burst->gateVolume, 1.0f);
    f.system->SetListener("Cockpit");
    burst->soundType = f.system->FindSoundType("engine_dist2"); // not heard in the cockpit
    f.Step(0.05f);
    EXPECT_FLOAT_EQ(burst->gateVolume, 0.0f);
}

TEST_F(SoundEventTest, TheAudibilityIsReadUnderTheSoundLock) {
    cRefPtr<cSoundObject> burst = Play("sound/events/weapons.fev:weapons/guns/burst");
    ASSERT_TRUE(burst);
    f.Step(0.1f);
    cRecursiveLock* lock = cSoundLock::Get();
    ASSERT_NE(lock, nullptr);
    lock->Enter();
    // The lock is recursive: the holder reads the audibility itself.
    EXPECT_GT(burst->GetAudibility(), 0.0f);
    // Another thread's read waits for the lock.
    std::future<float> other = std::async(std::launch::async, [&burst] { return burst->GetAudibility(); });
    EXPECT_EQ(other.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    lock->Leave();
    EXPECT_GT(other.get(), 0.0f);
}

TEST_F(SoundEventTest, DamagedProjectsAreRefusedWithAReason) {
    const char* cases[] = {
        "",
        "fev 2 group a end",
        "fev 1 group a",
        "fev 1 group a event e layer end",
        "fev 1 group a event e parameter p 2 1 end end",
        "fev 1 group a event e parameter p 0 nan end end",
        "fev 1 event e end",
        "fev 1 group a weird end",
        "fev 1 group a event e pitch 1 2 end end",
        "fev 1 group a event e parameter p 0 1 volume -1 2 end end",
        "fev 1 group a event e parameter p 0 1 pitch 1 17 end end",
        "fev 1 group a event e parameter p 0 1 pitch 1 end end",
        "fev 1 group a event e distance 50 10 end end",
        "fev 1 group a event e distance -1 10 end end",
    };
    for (const char* text : cases) {
        sEventGroupInfo root;
        std::string error;
        EXPECT_FALSE(ReadEventProjectFile(text, std::strlen(text), root, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string deep = "fev 1 ";
    for (int i = 0; i < 40; ++i)
        deep += "group g ";
    sEventGroupInfo root;
    std::string error;
    EXPECT_FALSE(ReadEventProjectFile(deep.data(), deep.size(), root, error));
    ASSERT_TRUE(ReadEventProjectFile(kProject, std::strlen(kProject), root, error)) << error;
    const sEventInfo* motor = root.FindGroup("guns")->FindEvent("motor");
    ASSERT_NE(motor, nullptr);
    EXPECT_EQ(motor->minDistance, 40.0f);
    EXPECT_EQ(motor->maxDistance, 5000.0f);
    EXPECT_TRUE(motor->parameters[1].pitch.on && motor->parameters[1].volume.on);
    EXPECT_FALSE(motor->parameters[0].pitch.on || motor->parameters[0].volume.on);
}

} // namespace
