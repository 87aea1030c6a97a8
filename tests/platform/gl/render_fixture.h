/*
 * Registers the drawable types before each test, so that scenes written as JSON can name them, and
 * deletes the test's picture afterwards.
 */
#pragma once
// What the offscreen drawing tests share: the drawable types registered and a scratch PNG path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/camera.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "platform/ui.h"

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::registerMeshTypes();
        platform::registerCameraTypes();
        platform::registerRenderTypes();
        platform::registerUiTypes();
        // Test name and process id together keep tests running at the same time from overwriting
        // each other's picture.
        png = std::filesystem::temp_directory_path() /
              ("busgame_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + std::to_string(::getpid()) + ".png");
    }
    void TearDown() override { std::filesystem::remove(png); }
    std::filesystem::path png;
};
