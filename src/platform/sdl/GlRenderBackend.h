#pragma once
// The OpenGL render back end: the world through the main camera, then the interface.
#include "platform/engine/Render.h"

#include <memory>
#include <string>
#include <vector>

namespace Kelvo::Platform {

class GlRenderBackend final : public IRenderBackend {
public:
    // Needs a current OpenGL 3.3 core (or ES 3.0) context. `contextOwner` keeps the context alive
    // until the back end's GL objects are freed.
    explicit GlRenderBackend(std::shared_ptr<void> contextOwner = nullptr);
    ~GlRenderBackend() override;
    GlRenderBackend(const GlRenderBackend&) = delete;
    GlRenderBackend& operator=(const GlRenderBackend&) = delete;

    // False when the shaders did not build; Render then only clears.
    bool ok() const;
    const std::string& error() const;

    void Render(World& world) override;
    bool changesWithTime() const override;

    struct Stats {
        long frames = 0;
        long meshUploads = 0;      // vertex and index buffers written
        long textureUploads = 0;   // text textures made
        long interfaceUploads = 0; // interface batches written
        long particleUploads = 0;  // particle batches written
        int drawCalls = 0;         // in the last frame
        int cachedMeshes = 0;
        double lastRenderMs = 0.0; // CPU time of the last Render call
    };
    const Stats& stats() const;

    // Waits until the GPU (or the software rasteriser) has finished the frame.
    static void Finish();
    // The framebuffer being drawn (the back buffer before a swap), RGBA rows from the top.
    static bool ReadPixels(int width, int height, std::vector<unsigned char>& rgbaTopDown);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace Kelvo::Platform
