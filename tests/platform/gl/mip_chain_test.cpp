// A texture's smaller levels made on the CPU: their sizes and pixels, and that a textured face seen
// from so far that only the last level is sampled shows the texture's mean colour (a level left
// out would make the texture incomplete, and sample black).
#include "platform/gl/mip_chain.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/camera.h"
#include "platform/mesh.h"
#include "platform/render.h"
#include "platform/sdl/test_window.h"
#include "render_fixture.h"

using namespace platform;
using platform::gl::mipChain;

namespace {

Bitmap bytesImage(int w, int h, const std::vector<int>& grey) {
    Bitmap b(w, h);
    for (size_t i = 0; i < grey.size(); ++i)
        for (int c = 0; c < 3; ++c) b.rgba[i * 4 + static_cast<size_t>(c)] = static_cast<uint8_t>(grey[i]);
    return b;
}

}  // namespace

TEST(MipChain, HalvesEachSideDownToOnePixelAveragingWhatEachPixelCovers) {
    struct Case {
        int w, h;
        std::vector<int> grey;                   ///< red, green and blue of each pixel, rows from the top
        std::vector<std::pair<int, int>> sizes;  ///< of the levels below
        std::vector<int> last;                   ///< the last level's pixels
    };
    const Case cases[] = {
        {4, 2, {0, 4, 8, 12, 16, 20, 24, 28}, {{2, 1}, {1, 1}}, {14}},  // (0+4+16+20)/4 = 10, (8+12+24+28)/4 = 18; then 14
        {1, 4, {0, 10, 20, 31}, {{1, 2}, {1, 1}}, {16}},                // a column, halved along its length only: 5, 26; then 16
        {2, 2, {0, 0, 0, 1}, {{1, 1}}, {0}},                            // 1/4 rounds down
        {2, 2, {0, 0, 1, 1}, {{1, 1}}, {1}},                            // 2/4 rounds up
        {1, 1, {200}, {}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Bitmap> levels = mipChain(bytesImage(c.w, c.h, c.grey));
        ASSERT_EQ(levels.size(), c.sizes.size()) << c.w << "x" << c.h;
        for (size_t i = 0; i < levels.size(); ++i) {
            EXPECT_EQ(levels[i].width, c.sizes[i].first) << c.w << "x" << c.h << " level " << i + 1;
            EXPECT_EQ(levels[i].height, c.sizes[i].second) << c.w << "x" << c.h << " level " << i + 1;
        }
        if (levels.empty()) continue;
        const Bitmap& last = levels.back();
        for (size_t i = 0; i < c.last.size(); ++i) {
            EXPECT_EQ(last.rgba[i * 4], c.last[i]) << c.w << "x" << c.h;
            EXPECT_EQ(last.rgba[i * 4 + 3], 255) << "alpha kept";
        }
    }
    EXPECT_TRUE(mipChain(Bitmap()).empty());
}

class MipLevels : public RenderFixture {};

TEST_F(MipLevels, AFaceSeenFromAfarShowsItsTexturesMeanColour) {
    // Paving repeats every 2 m (256 pixels): a 200 m face about 40 pixels wide puts over 256
    // texels into each pixel, so only the 1 x 1 level is sampled. Beside it, a plain face painted
    // in the texture's mean colour. No fog (a solid background).
    const Bitmap paving = generatedTexture("paving")->image;
    const Color mean = paving.mean(0, 0, paving.width, paving.height);
    const std::string scene = R"({"objects": [
      {"name": "Main Camera", "components": [{"type": "Camera", "fields": {"clearFlags": "SolidColor", "farClipPlane": 2000}}]},
      {"name": "Paved", "position": [-110, 0, 520], "components": [
        {"type": "MeshFilter", "fields": {"shape": "Box", "size": [200, 200, 1]}},
        {"type": "MeshRenderer", "fields": {"materials": [{"name": "paved", "texture": "paving"}]}}]},
      {"name": "Plain", "position": [110, 0, 520], "components": [
        {"type": "MeshFilter", "fields": {"shape": "Box", "size": [200, 200, 1]}},
        {"type": "MeshRenderer", "fields": {"materials": [{"name": "plain", "color": [)" +
                              std::to_string(mean.r) + "," + std::to_string(mean.g) + "," + std::to_string(mean.b) + R"(]}]}}]}]})";
    Engine engine;
    OPEN_TEST_WINDOW_OR_SKIP(engine, 160, 120);
    ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(scene), "Afar"));
    ASSERT_TRUE(window->screenshot(png));
    int w = 0, h = 0, comp = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &comp, 3);
    ASSERT_NE(px, nullptr);
    const auto at = [&](int x, int y) { return px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3; };
    // The faces' middles: about 22 pixels left and right of the centre.
    const unsigned char* paved = at(w / 2 - 22, h / 2);
    const unsigned char* plain = at(w / 2 + 22, h / 2);
    for (int c = 0; c < 3; ++c) {
        EXPECT_GT(paved[c], 40) << "channel " << c << ": the texture is complete";
        EXPECT_NEAR(paved[c], plain[c], 6) << "channel " << c;
    }
    stbi_image_free(px);
}
