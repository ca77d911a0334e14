#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/render/OffscreenContext.h"

namespace test {

// A fixture whose engine really renders, into an offscreen GL context, on an empty
// scene. Machines without GL skip the test rather than fail it.
template <class Base = ::testing::Test>
class OffscreenEngineTest : public Base {
protected:
    // Call from SetUp. Skips the test (and leaves both members empty) without GL.
    void StartOffscreen(int width, int height,
                        const std::function<void(eng::PrefabRegistry&)>& registerTemplates) {
        std::string why;
        context_ = eng::OffscreenContext::Create(width, height, &why);
        if (!context_) GTEST_SKIP() << why;
        eng::Log::SetEchoToStderr(false);
        eng::EngineOptions options;
        options.headless = false;
        engine_ = std::make_unique<eng::Engine>(options);
        if (registerTemplates) registerTemplates(engine_->prefabs());
        engine_->RegisterScene("S", [] {});
        engine_->LoadSceneImmediate("S");
        context_->Attach(*engine_);
    }
    void TearDown() override {
        engine_.reset();
        context_.reset();
        eng::Log::SetEchoToStderr(true);
    }

    std::unique_ptr<eng::OffscreenContext> context_;
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace test
