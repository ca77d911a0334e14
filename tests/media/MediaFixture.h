/*
 * Puts a fresh preference store and asset folder in place before the engine starts, and takes them
 * away only after it has shut down, so values stored by one test do not reach the next.
 */
#pragma once

#include <memory>

#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/engine/audio/AudioTestFiles.h"
#include "tests/support/EngineFixture.h"

namespace media_test {

// A headless engine with its own in-memory store and its own asset folder.
class MediaTest : public test::EngineTest {
protected:
    void SetUp() override {
        store = std::make_unique<eng::KeyValueStore>();
        eng::PlayerPrefs::SetStore(store.get());
        assets = std::make_unique<audio_test::TempAssets>();
        test::EngineTest::SetUp();
    }
    void TearDown() override {
        test::EngineTest::TearDown();
        assets.reset();
        // PlayerPrefs was given a raw pointer, so it is detached before the store is freed.
        eng::PlayerPrefs::SetStore(nullptr);
        store.reset();
    }

    std::unique_ptr<eng::KeyValueStore> store;
    std::unique_ptr<audio_test::TempAssets> assets;
};

}  // namespace media_test
