// The 3D pass's shapes kept between frames: what a frame changes is drawn right the next one, and
// what it leaves alone is not worked out again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/gl/draw_list.h"
#include "platform/mesh.h"
#include "platform/render.h"

using namespace platform;
using namespace platform::gl;

namespace {

// A street: a lamp post on a pavement slab (its child), a red box, a glass pane.
const char* kStreet = R"({"objects": [
  {"name": "Slab", "position": [0, 0, 0], "components": [
    {"type": "MeshFilter", "fields": {"shape": "Box", "size": [4, 0.2, 4]}},
    {"type": "MeshRenderer", "fields": {"materials": [{"name": "stone", "texture": "pavement"}]}}],
   "children": [{"name": "Post", "position": [1, 2, 0], "components": [
    {"type": "MeshFilter", "fields": {"shape": "Cylinder", "size": [0.2, 4, 0.2]}},
    {"type": "MeshRenderer"}]}]},
  {"name": "Box", "position": [10, 1, 0], "components": [
    {"type": "MeshFilter", "fields": {"shape": "Box", "size": [2, 2, 2]}},
    {"type": "MeshRenderer", "fields": {"materials": [{"name": "paint", "color": [1, 0, 0]}]}}]},
  {"name": "Pane", "position": [-10, 1, 0], "components": [
    {"type": "MeshFilter", "fields": {"shape": "Plane", "size": [2, 0, 2]}},
    {"type": "MeshRenderer", "fields": {"materials": [{"name": "glass", "color": [0.5, 0.7, 1, 0.4]}]}}]}]})";

// Every test starts with the street loaded and the cache filled by one update, so the next update
// shows only what the test itself changed.
class DrawCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The types come before the scene, because the JSON refers to components by their type
        // names.
        registerMeshTypes();
        registerRenderTypes();
        ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(kStreet), "Street"));
        cache.update(engine);
    }
    /// The drawn shape of the object of that name, nullptr when it is not drawn.
    const DrawItem* drawn(const std::string& name) const {
        // Goes through order(), which lists the indices of what is drawn now, so a shape that is
        // switched off is not found. The pointer leads into the cache's own items: fetch it again
        // after each update.
        for (uint32_t i : cache.order())
            if (cache.items()[i].filter->gameObject().name() == name) return &cache.items()[i];
        return nullptr;
    }
    // The path has to exist, as the result is dereferenced unchecked. A child needs its parent's
    // name in front, as in "Slab/Post".
    GameObject& object(const char* path) { return *engine.findPath(path); }
    Engine engine;
    DrawCache cache;
};

TEST_F(DrawCacheTest, AFrameThatChangesNothingWorksOutNothingAgain) {
    EXPECT_EQ(cache.order().size(), 4u);
    // The update in SetUp worked out all four shapes: slab, post, box and pane.
    EXPECT_EQ(cache.rebuilt(), 4);
    const uint64_t revision = cache.revision();
    cache.update(engine);
    EXPECT_EQ(cache.rebuilt(), 0);
    EXPECT_EQ(cache.revision(), revision) << "the uploaded instance data is still good";
    // Drawn data as the shapes are: the post's bounds through its parent, the pane flat and translucent.
    const DrawItem* post = drawn("Post");
    ASSERT_NE(post, nullptr);
    // The slab is at height 0 and the post's middle 2 above it; with a height of 4 the post
    // reaches from 0 to 4.
    EXPECT_NEAR(post->world.min.y, 0.f, 1e-4f);
    EXPECT_NEAR(post->world.max.y, 4.f, 1e-4f);
    EXPECT_NEAR(post->world.center().x, 1.f, 1e-4f);
    // The pane's colour has an alpha of 0.4, while the box's colour gives none.
    EXPECT_TRUE(drawn("Pane")->translucent);
    EXPECT_FALSE(drawn("Box")->translucent);
    EXPECT_FLOAT_EQ(drawn("Box")->instance.colour[1], 0.f);
}

TEST_F(DrawCacheTest, WhatAFrameChangesIsDrawnRightTheNext) {
    // One change made between two updates. The lambdas look their objects up when they run,
    // because the scene is loaded anew for each case and a pointer taken earlier would belong to
    // the scene before.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> check;
        int rebuilt;  ///< shapes worked out again (-1: not counted)
    };
    // The counts tell apart two ways of vanishing: a renderer or object that is switched off or
    // destroyed costs no work, while clearing `visible` has that one shape worked out again.
    const Case cases[] = {
        {"moved by a script", [&] { object("Box").transform().setPosition({20, 1, 0}); },
         [&] { EXPECT_NEAR(drawn("Box")->world.center().x, 20.f, 1e-4f); }, 1},
        {"its parent moved", [&] { object("Slab").transform().setPosition({0, 0, 30}); },
         [&] {
             // The post has no offset of its own along z, so it takes the slab's 30. Both shapes
             // are worked out again, which is why this case expects 2.
             EXPECT_NEAR(drawn("Post")->world.center().z, 30.f, 1e-4f);
             // Element 14 of the column-major matrix is the shift along z; the instance data has
             // to follow the move as well as the bounds.
             EXPECT_NEAR(drawn("Post")->instance.model[14], 30.f, 1e-4f);
         },
         2},
        {"moved to a parent that moved less than its old one", [&] {
             // The transform's version adds up the chain: make the two chains' sums one apart.
             Transform& slab = object("Slab").transform();
             // Setting an unchanged position has to raise the version, or these loops would not
             // end. With slab 6, box 5 and post 3 the old sum is 9; if the change of parent raises
             // the post to 4, the new sum is 9 too. Comparing sums alone would then miss the move.
             Transform& box = object("Box").transform();
             while (slab.version() < box.version() + 1) slab.setPosition(slab.position());
             while (box.version() + 1 < slab.version()) box.setPosition(box.position());
             // Takes in the position calls above, so that the count afterwards covers only the
             // change of parent.
             cache.update(engine);
             // With false the post keeps its local position: 1 to the side of a box at 10 gives
             // the 11 checked below.
             object("Slab/Post").setParent(&object("Box"), false);
         },
         [&] { EXPECT_NEAR(drawn("Post")->world.center().x, 11.f, 1e-4f); }, 1},
        {"repainted", [&] { object("Box").getComponent<MeshRenderer>()->setMaterial({"paint", Color::green(), ""}); },
         [&] {
             EXPECT_FLOAT_EQ(drawn("Box")->instance.colour[0], 0.f);
             EXPECT_FLOAT_EQ(drawn("Box")->instance.colour[1], 1.f);
         },
         1},
        {"a material's colour edited in place, made see-through",
         [&] { object("Box").getComponent<MeshRenderer>()->material()->color.a = 0.5f; },
         [&] { EXPECT_TRUE(drawn("Box")->translucent); }, 1},
        {"a new texture", [&] { object("Box").getComponent<MeshRenderer>()->material()->texture = "pavement"; },
         [&] {
             EXPECT_EQ(drawn("Box")->texture, "pavement");
             // The rank stands in for the texture's name when sorting, so equal names have to give
             // equal ranks.
             EXPECT_EQ(drawn("Box")->textureRank, drawn("Slab")->textureRank);
             // The order groups it with the slab, the other box of that texture.
             const auto& o = cache.order();
             // Subtracting the start of the items turns the pointer into an index, and the search
             // then gives that index's place in the drawing order. Which of the two comes first
             // does not matter, only that they are neighbours.
             const auto at = [&](const char* n) { return std::find(o.begin(), o.end(), drawn(n) - cache.items().data()) - o.begin(); };
             EXPECT_EQ(std::abs(at("Box") - at("Slab")), 1);
         },
         1},
        {"resized", [&] { object("Box").getComponent<MeshFilter>()->size = {2, 6, 2}; },
         [&] { EXPECT_NEAR(drawn("Box")->world.max.y, 4.f, 1e-4f); }, 1},
        {"hidden by its renderer's flag", [&] { object("Box").getComponent<MeshRenderer>()->visible = false; },
         [&] { EXPECT_EQ(drawn("Box"), nullptr); }, 1},
        {"its renderer switched off", [&] { object("Box").getComponent<MeshRenderer>()->setOn(false); },
         [&] { EXPECT_EQ(drawn("Box"), nullptr); }, 0},
        {"its object switched off", [&] { object("Slab").setActive(false); },
         [&] {
             // Switching the slab off takes its child along, which leaves the box and the pane.
             EXPECT_EQ(drawn("Slab"), nullptr);
             EXPECT_EQ(drawn("Post"), nullptr);
             EXPECT_EQ(cache.order().size(), 2u);
         },
         0},
        {"destroyed", [&] { engine.destroy(object("Box")); }, [&] { EXPECT_EQ(drawn("Box"), nullptr); }, 0},
        {"its renderer destroyed", [&] { engine.destroy(*object("Box").getComponent<MeshRenderer>()); },
         [&] { EXPECT_EQ(drawn("Box"), nullptr); }, 0},
        {"a new shape", [&] {
             GameObject& sign = engine.createObject("Sign", &object("Slab"));
             sign.addComponent<MeshFilter>()->shape = MeshShape::Wedge;
             sign.addComponent<MeshRenderer>();
         },
         [&] {
             // A failed ASSERT leaves only this lambda, which is enough to keep the lines below
             // from using a null pointer.
             ASSERT_NE(drawn("Sign"), nullptr);
             EXPECT_EQ(drawn("Sign")->shape, MeshShape::Wedge);
             EXPECT_EQ(cache.order().size(), 5u);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each case, so no change carries over into the next.
        ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(kStreet), "Street"));
        // Fills the cache with the unchanged street first; without it the count after the change
        // would include every shape of the new scene.
        cache.update(engine);
        const uint64_t before = cache.revision();
        c.change();
        engine.frame(1.f / 60.f);  // destroys are carried out at the end of a frame
        cache.update(engine);
        c.check();
        EXPECT_NE(cache.revision(), before) << "new instance data to upload";
        if (c.rebuilt >= 0) {
            EXPECT_EQ(cache.rebuilt(), c.rebuilt);
        }
    }
}

TEST_F(DrawCacheTest, ShapesSwitchedBackOnAreDrawnAgainAsTheyNowAre) {
    // Both references are good only until another scene is loaded further down.
    GameObject& slab = object("Slab");
    MeshRenderer& box = *object("Box").getComponent<MeshRenderer>();
    slab.setActive(false);
    box.setOn(false);
    cache.update(engine);
    // The post goes with the slab and the box has no active renderer, so only the pane is left.
    EXPECT_EQ(cache.order().size(), 1u);
    // Moved and repainted while off.
    slab.transform().setPosition({0, 5, 0});
    box.setMaterial({"paint", Color::yellow(), ""});
    slab.setActive(true);
    box.setOn(true);
    cache.update(engine);
    ASSERT_EQ(cache.order().size(), 4u);
    // The slab is now at 5, the post's middle is 2 higher and half its height is 2: 5 + 2 - 2 = 5.
    // The move was made while neither was drawn, so old bounds would show up here.
    EXPECT_NEAR(drawn("Post")->world.min.y, 5.f, 1e-4f);
    EXPECT_FLOAT_EQ(drawn("Box")->instance.colour[2], Color::yellow().b);
    // A scene loaded in place of this one: only its shapes.
    ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(R"({"objects": [{"name": "Only", "components": [
        {"type": "MeshFilter"}, {"type": "MeshRenderer"}]}]})"), "Other"));
    cache.update(engine);
    // The four shapes of the street have to be gone from the order, leaving just the new one.
    ASSERT_EQ(cache.order().size(), 1u);
    EXPECT_NE(drawn("Only"), nullptr);
}

}  // namespace
