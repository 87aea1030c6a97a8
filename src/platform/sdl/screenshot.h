#pragma once
// Reading the frame back: the drawn framebuffer as a PNG file.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform::sdl {

/// The bound framebuffer's colour buffer, RGB, top row first.
std::vector<uint8_t> readFramebufferRgb(int width, int height);
/// Writes the bound framebuffer as a PNG. Logs under "Window" and returns false on failure.
bool writeFramebufferPng(const std::filesystem::path& png, int width, int height);

}  // namespace platform::sdl
