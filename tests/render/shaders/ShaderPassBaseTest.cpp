// A pass's states: the defaults, replace-or-append, pruning by the states around them, and equal
// blocks shared through the renderer.
#include "render/shaders/ShaderPassBase.h"

#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

#include <set>

namespace {

std::set<uint32_t> States(const cShaderPassBase& pass) {
    std::set<uint32_t> states;
    for (const auto& entry : pass.GetRenderStates()->Entries())
        states.insert(entry.state);
    return states;
}

cRefPtr<cShaderPassBase> NewPass() {
    cRefPtr<cShaderPassBase> pass;
    pass.Attach(new cShaderPassBase);
    return pass;
}

} // namespace

TEST(ShaderPassBaseTest, DefaultsAndReplaceOrAppend) {
    cRefPtr<cShaderPassBase> pass = NewPass();
    const auto& entries = pass->GetRenderStates()->Entries();
    // The defaults in order: no depth bias, a less-than z test that writes, no alpha test or
    // blending (adding when on), counter-clockwise culling, solid fill, every colour channel of
    // four targets, both vendors' alpha-to-coverage controls off, multisampling, no stencil.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {195, 0},  {175, 0}, {7, 1},   {14, 1},   {23, 2},   {15, 0},   {27, 0},
        {171, 1},  {206, 0}, {209, 1}, {22, 3},   {8, 3},    {168, 15}, {190, 15},
        {191, 15}, {192, 15}, {181, 0}, {154, 0x304D3241u}, {161, 1}, {52, 0}};
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].state, expected[i].first) << i;
        EXPECT_EQ(entries[i].value, expected[i].second) << i;
    }
    // Each of the 16 samplers: linear min and mag, point mip, wrapped u and v, no bias.
    const auto& samplers = pass->GetSamplerStates()->Entries();
    ASSERT_EQ(samplers.size(), 16u * 6u);
    const uint32_t samplerDefaults[6][2] = {{6, 2}, {5, 2}, {7, 1}, {1, 1}, {2, 1}, {8, 0}};
    for (uint32_t sampler : {0u, 15u})
        for (const auto& [state, value] : samplerDefaults)
            EXPECT_EQ(pass->GetSamplerStates()->Find(sampler, state)->value, value) << sampler << " " << state;

    pass->SetRenderState(22, 1);
    EXPECT_EQ(entries.size(), 20u);
    EXPECT_EQ(pass->GetRenderStates()->Find(22)->value, 1u);
    pass->SetRenderState(19, 5);
    EXPECT_EQ(entries.size(), 21u);
    pass->RemoveRenderState(195); // the last pair takes its place
    EXPECT_EQ(entries.front().state, 19u);
    pass->ClearSampler(3);
    EXPECT_EQ(pass->GetSamplerStates()->Entries().size(), 15u * 6u);
    EXPECT_EQ(pass->GetSamplerStates()->Find(3, 6), nullptr);
    pass->AddTextureBinding(-2, 0x101);
    EXPECT_EQ(pass->GetTextureBindings()[0].slot, -2);
    EXPECT_EQ(pass->GetTextureBindings()[0].vertex, 1u);
}

TEST(ShaderPassBaseTest, PruningFollowsTheEnablingStates) {
    const struct {
        const char* what;
        std::vector<std::pair<uint32_t, uint32_t>> set;
        bool atoc;
        std::set<uint32_t> kept, gone;
    } cases[] = {
        {"blending on keeps its states", {{27, 1}, {19, 5}}, false, {27, 19, 171}, {181}},
        {"blending off drops them", {{27, 0}, {19, 5}, {20, 6}}, false, {27}, {19, 20, 171, 181}},
        {"default stencil keeps only 52", {{53, 1}, {54, 1}, {59, 3}}, true, {52, 181}, {53, 54, 59, 154}},
        {"stencil on keeps them", {{52, 1}, {53, 1}, {57, 9}}, true, {52, 53, 57}, {}},
        {"no z test drops its function and writes", {{7, 0}}, false, {7}, {14, 23}},
        {"alpha test and fog off", {{24, 9}, {25, 3}, {35, 1}, {140, 1}}, false, {15}, {24, 25, 35, 140}},
        {"fog on keeps its modes", {{28, 1}, {35, 3}, {140, 1}}, false, {28, 35, 140}, {}},
        {"separate alpha off", {{207, 2}}, false, {206}, {207, 209}},
        {"fixed-function states go", {{137, 1}, {128, 1}, {143, 1}}, false, {168}, {137, 128, 143}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cRefPtr<cShaderPassBase> pass = NewPass();
        for (const auto& [state, value] : c.set)
            pass->SetRenderState(state, value);
        pass->Finalize(c.atoc);
        const std::set<uint32_t> states = States(*pass);
        for (uint32_t state : c.kept)
            EXPECT_TRUE(states.count(state)) << state;
        for (uint32_t state : c.gone)
            EXPECT_FALSE(states.count(state)) << state;
        // Exactly one alpha-to-coverage control remains.
        EXPECT_EQ(states.count(154) + states.count(181), 1u);
    }
}

TEST(ShaderPassBaseTest, EqualStatesShareOneBlockThroughTheRenderer) {
    cScriptedRenderer scripted;
    cRefPtr<cShaderPassBase> a = NewPass();
    cRefPtr<cShaderPassBase> b = NewPass();
    a->SetRenderState(27, 1);
    a->SetRenderState(19, 5);
    b->SetRenderState(19, 5);
    b->SetRenderState(27, 1);
    b->RemoveRenderState(195); // moves another state to the front: order differs
    b->SetRenderState(195, 0);
    a->Finalize();
    b->Finalize();
    EXPECT_EQ(a->GetRenderStates(), b->GetRenderStates());
    EXPECT_EQ(a->GetSamplerStates(), b->GetSamplerStates());
    EXPECT_EQ(a->GetTextureStageStates(), b->GetTextureStageStates());
    // The adapter decides which control stays.
    const bool atoc = scripted.renderer->GetSettings()->alphaToCoverage;
    EXPECT_EQ(States(*a).count(atoc ? 181 : 154), 1u);

    // A copy owns new blocks with the same states.
    cRefPtr<cShaderPassBase> twin;
    twin.Attach(new cShaderPassBase(*a));
    EXPECT_NE(twin->GetRenderStates(), a->GetRenderStates());
    EXPECT_TRUE(twin->GetRenderStates()->Equals(*a->GetRenderStates()));
    twin->SetRenderState(27, 0);
    twin->Finalize();
    EXPECT_NE(twin->GetRenderStates(), a->GetRenderStates());
}
