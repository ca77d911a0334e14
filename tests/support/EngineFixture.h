#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Core.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"

namespace test {

// A headless engine per test: fixed 1/60 s frames, a seeded random, an in-memory
// store behind PlayerPrefs, and a quiet log whose messages the test can read.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEchoToStderr(false);
        store = std::make_unique<eng::KeyValueStore>();
        eng::PlayerPrefs::SetStore(store.get());
        engine = std::make_unique<eng::Engine>(eng::EngineOptions{});
        engine->RegisterScene("TestScene", [] {});
        engine->LoadSceneImmediate("TestScene");
    }
    void TearDown() override {
        engine.reset();
        eng::PlayerPrefs::SetStore(nullptr);
        store.reset();
        eng::Log::SetEchoToStderr(true);
    }
    void Step(int frames = 1) { engine->StepFrames(frames); }

    std::unique_ptr<eng::KeyValueStore> store;
    std::unique_ptr<eng::Engine> engine;
    eng::LogCapture log;
};

}  // namespace test
