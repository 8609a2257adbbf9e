#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Debug.h"
#include "engine/Engine.h"

// A fresh engine per test, stepped by hand, with its own data and assets folders.
// Scenes and prefabs a test needs are written into `assetsDir` first.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    Engine& StartEngine(bool useBundledAssets = false);
    void WriteAsset(const std::string& relativePath, const std::string& text);
    // One frame of 1/64 s: exact in binary.
    void Frame(int count = 1) { engine->Steps(count, kFrame); }

    static constexpr double kFrame = 1.0 / 64;
    std::filesystem::path root;
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
    std::unique_ptr<Engine> engine;
};

std::filesystem::path ScratchDirectory(const std::string& name);
