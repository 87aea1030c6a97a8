#pragma once
// The GL textures of the materials: generated on first use (the first frame needs only what it
// shows), mipmapped, sampled as the quality preset says.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "platform/render.h"
#include "platform/render/textures.h"

namespace platform::gl {

class TextureCache {
public:
    struct Entry {
        GLuint id = 0;
        TextureLayout layout;
        int levels = 1;  ///< mip levels
    };

    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture of that name; the plain white one for "" or a name no generator knows (logged
    /// once under "Render").
    const Entry& get(const std::string& name);
    /// Samples every texture as `preset` says (filtering, anisotropy, mip levels skipped); applied
    /// at once and to textures made later.
    void applyQuality(const QualityPreset& preset);
    /// Makes the next generated texture (in generatedTextureNames()' order) not made yet, ahead
    /// of its first use. False when all of them are made.
    bool makeNext();
    size_t size() const { return entries_.size(); }

private:
    void sample(const Entry& e) const;

    std::unordered_map<std::string, Entry> entries_;
    Entry white_;
    TextureFiltering filtering_ = TextureFiltering::Trilinear;
    int mipDrop_ = 0;
    float maxAnisotropy_ = 1;
    bool qualityKnown_ = false;
};

}  // namespace platform::gl
