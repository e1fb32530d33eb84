#pragma once
// Draws a frame's DrawList into the bound framebuffer: the lit world with soft ground
// shadows, its glassy things, then each canvas in sorting order. Needs a current GL 3.3 core
// or GLES 3.0 context for its whole life.

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/BlobShadowPass.h"
#include "engine/render/CanvasBatch.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameStats.h"
#include "engine/render/InstanceBatch.h"
#include "engine/render/MeshPass.h"
#include "engine/render/UiAtlas.h"
#include "engine/render/UiPass.h"

namespace escort::render {

struct RendererSettings {
    std::string fontPath = defaultFontPath;
    // Where the baked font is kept between runs (see GlyphSet); empty: baked at every start.
    std::filesystem::path fontCache;
    // The font baked when the game was built (see GlyphSet); empty: none.
    std::filesystem::path shippedFont;
    // The pictures painted when the game was built (see BakedPictures.h); empty: painted now.
    std::filesystem::path shippedPictures;
};

class Renderer {
public:
    // Throws ShaderError or FontError when it cannot start.
    explicit Renderer(const RendererSettings& settings = {});

    void drawFrame(const DrawList& frame, glm::ivec2 framebufferSize);

    const FrameStats& lastFrameStats() const { return stats_; }
    const PictureLibrary& pictures() const { return atlas_->pictures(); }
    const GlyphSet& glyphs() const { return atlas_->glyphs(); }
    GlslDialect dialect() const { return dialect_; }

private:
    struct CanvasSlice {
        const Canvas* canvas;
        std::size_t firstQuad;
        std::size_t quadsUnder;
        std::size_t quadsOver;
        std::vector<InstanceRun> opaque;
        std::vector<InstanceRun> transparent;
    };

    void prepare(const DrawList& frame, const glm::mat4& viewProjection, glm::ivec2 framebufferSize);
    void drawWorld(const DrawList& frame, const glm::mat4& viewProjection, glm::vec3 eye);
    void drawCanvas(const CanvasSlice& slice, const DrawList& frame, glm::ivec2 framebufferSize);

    GlslDialect dialect_;
    std::unique_ptr<UiAtlas> atlas_;
    MeshPass meshes_;
    BlobShadowPass shadows_;
    UiPass ui_;
    GlBuffer instanceBuffer_;

    InstanceBatcher batcher_;
    CanvasBatcher canvasBatcher_;
    std::vector<InstanceGpu> instances_;
    std::vector<InstanceRun> worldOpaque_;
    std::vector<InstanceRun> worldTransparent_;
    std::vector<BlobShadow> blobs_;
    std::vector<CanvasSlice> canvases_;
    std::vector<UiVertex> uiVertices_;
    CanvasQuads canvasQuads_;
    FrameStats stats_;
};

}  // namespace escort::render
