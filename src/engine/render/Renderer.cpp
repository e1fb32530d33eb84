/*
 * Renders a frame in two stages: prepare() turns the draw list into instances, runs and quads on
 * the CPU and uploads them, then drawWorld() and drawCanvas() issue draws from those shared
 * buffers. The runs and quad ranges kept between the stages refer to this frame's data, so they
 * are rebuilt each time. GL state persists from pass to pass, so each pass first calls one of the
 * state helpers, and the order of those calls decides what hides, blends with or clears what.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/render/CameraMath.h"

namespace escort::render {
namespace {

GlslDialect currentDialect()
{
    // glGetString gives null when it fails, for instance with no current context, and a
    // string_view must not be built from null.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return dialectForVersionString(version != nullptr ? std::string_view(version) : "");
}

// Sets each switch the blended and overlay states may have turned the other way, so it can follow
// either of them.
void useOpaqueState()
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our world is left-handed: a face seen from outside runs clockwise on screen.
    glFrontFace(GL_CW);
}

// Blended over what is there without thinning the framebuffer's own alpha, so a saved frame
// stays opaque.
void useBlendedState(bool premultiplied)
{
    // Premultiplied colours already carry their alpha and are added as they are; others are
    // multiplied by it here. Depth writes go off, so blended things do not hide what is drawn
    // after them.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(premultiplied ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
}

// For flat canvas items: the order of drawing alone decides what is on top, and an item mirrored
// by its transform still shows.
void useOverlayState()
{
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    useBlendedState(true);
}

}  // namespace

// Members start in the order the class declares them, which this relies on: the passes need
// dialect_, and ui_ and canvasBatcher_ need a finished atlas_.
Renderer::Renderer(const RendererSettings& settings)
    : dialect_(currentDialect()),
      atlas_(std::make_unique<UiAtlas>(
          settings.fontPath, settings.fontCache, settings.shippedFont, settings.shippedPictures)),
      meshes_(dialect_),
      shadows_(dialect_),
      ui_(dialect_, atlas_->image()),
      instanceBuffer_(makeBuffer()),
      canvasBatcher_(*atlas_)
{
    // The UI pass has the atlas on the GPU now; the pictures and letters keep their regions.
    atlas_->releasePixels();
}

void Renderer::prepare(const DrawList& frame, const glm::mat4& viewProjection, glm::ivec2 framebufferSize)
{
    // Cleared once for the whole frame: the world and the canvases all build into this list, which
    // is uploaded as a single buffer.
    instances_.clear();
    const ViewVolume seen(viewProjection);
    batcher_.build(frame.meshes, cameraLens(frame.camera, framebufferSize.y), &seen, instances_);
    // The batcher is used again for each canvas below, so the world's runs are taken out of it
    // first.
    worldOpaque_ = batcher_.opaqueRuns();
    worldTransparent_ = batcher_.transparentRuns();
    collectBlobShadows(frame.meshes, frame.shadows, frame.light.direction, blobs_);
    appendBlobShadows(frame.shadowCasters, frame.shadows, frame.light.direction, blobs_);

    // Canvases in sorting order; equal orders keep their place in the list. There are only a
    // few, and an insertion sort keeps the frame free of allocations.
    canvases_.resize(frame.canvases.size());
    for (std::size_t i = 0; i < frame.canvases.size(); ++i) {
        canvases_[i].canvas = &frame.canvases[i];
        for (std::size_t j = i; j > 0 && canvases_[j - 1].canvas->sortingOrder > canvases_[j].canvas->sortingOrder;
             --j) {
            std::swap(canvases_[j - 1], canvases_[j]);
        }
    }
    uiVertices_.clear();
    // The scale is framebuffer pixels per canvas unit: 1920 pixels over a canvas 100 units high
    // makes 19.2.
    const DetailLens canvasLens =
        flatLens(float(framebufferSize.y) / canvasSize(framebufferSize).y, outlineErrorFor(framebufferSize.y));
    for (CanvasSlice& slice : canvases_) {
        batcher_.build(slice.canvas->models, canvasLens, nullptr, instances_);
        slice.opaque = batcher_.opaqueRuns();
        slice.transparent = batcher_.transparentRuns();
        canvasBatcher_.build(*slice.canvas, canvasQuads_);
        // Four vertices make a quad, so 40 vertices from earlier canvases put this canvas's first
        // quad at 10. With 6 quads under the models and 4 over them, drawCanvas() draws 10 to 15,
        // then 16 to 19.
        slice.firstQuad = uiVertices_.size() / 4;
        slice.quadsUnder = canvasQuads_.quadsUnderModels;
        slice.quadsOver = canvasQuads_.quadCount() - canvasQuads_.quadsUnderModels;
        uiVertices_.insert(uiVertices_.end(), canvasQuads_.vertices.begin(), canvasQuads_.vertices.end());
    }

    // Uploaded only after the last build, when the list has stopped growing.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(InstanceGpu)), instances_.data(),
        GL_STREAM_DRAW);
    if (!uiVertices_.empty()) ui_.upload(uiVertices_);
}

void Renderer::drawFrame(const DrawList& frame, glm::ivec2 framebufferSize)
{
    stats_ = {};
    const Camera& camera = frame.camera;
    // A height of zero, as a minimised window may report, counts as 1 to avoid dividing by zero.
    const float aspect = static_cast<float>(framebufferSize.x) / static_cast<float>(std::max(framebufferSize.y, 1));
    const glm::mat4 viewProjection = projectionMatrix(camera, aspect) * viewMatrix(camera);
    prepare(frame, viewProjection, framebufferSize);

    glViewport(0, 0, framebufferSize.x, framebufferSize.y);
    // glClear obeys the depth mask, so with depth writes left off the old depths would survive the
    // clear.
    glDepthMask(GL_TRUE);
    glClearColor(camera.clearColour.x, camera.clearColour.y, camera.clearColour.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    drawWorld(frame, viewProjection, camera.position);
    for (const CanvasSlice& slice : canvases_) drawCanvas(slice, frame, framebufferSize);

    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::drawWorld(const DrawList& frame, const glm::mat4& viewProjection, glm::vec3 eye)
{
    MeshView view;
    view.viewProjection = viewProjection;
    view.viewer = glm::vec4(eye, 1.0f);
    view.fogColour = glm::vec3(frame.camera.clearColour);
    // An empty or reversed range leaves the view's default fogRange in place.
    if (frame.camera.fogEnd > frame.camera.fogStart) {
        view.fogRange = {frame.camera.fogStart, frame.camera.fogEnd};
    }

    useOpaqueState();
    meshes_.begin(view, frame.light, frame.light.direction);
    meshes_.draw(worldOpaque_, instanceBuffer_.get(), false, stats_);

    // Shadows after the solid world: the depth test hides them behind figures, and they darken
    // whatever ground is already there.
    useBlendedState(false);
    // The offset pulls the blobs slightly towards the viewer, so they win the depth test against
    // the ground they lie on instead of flickering with it.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    shadows_.draw(blobs_, viewProjection, frame.shadows, stats_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);

    if (!worldTransparent_.empty()) {
        // The shadow pass has drawn in between, so the mesh pass is begun anew. Blending is still
        // on from the shadows, with depth tested but not written.
        meshes_.begin(view, frame.light, frame.light.direction);
        meshes_.draw(worldTransparent_, instanceBuffer_.get(), true, stats_);
    }
}

// Draws the quads under the models, the models, then the quads over them. It needs the slice
// prepare() filled from this same frame, since the slice points into the frame's canvas list.
void Renderer::drawCanvas(const CanvasSlice& slice, const DrawList& frame, glm::ivec2 framebufferSize)
{
    const glm::mat4 projection = canvasProjection(framebufferSize);
    useOverlayState();
    ui_.draw(slice.firstQuad, slice.quadsUnder, projection, stats_);

    if (!slice.opaque.empty() || !slice.transparent.empty()) {
        // Canvas models hide one another but never the world behind the canvas.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        useOpaqueState();
        MeshView view;
        view.viewProjection = projection;
        // The w of 0 marks a direction, where the world's viewer has 1 for a point: the canvas is
        // seen along one fixed line.
        view.viewer = glm::vec4(0.0f, 0.0f, -1.0f, 0.0f);
        meshes_.begin(view, frame.light, slice.canvas->modelLightDirection);
        meshes_.draw(slice.opaque, instanceBuffer_.get(), false, stats_);
        if (!slice.transparent.empty()) {
            useBlendedState(false);
            meshes_.draw(slice.transparent, instanceBuffer_.get(), true, stats_);
        }
        useOverlayState();
    }

    ui_.draw(slice.firstQuad + slice.quadsUnder, slice.quadsOver, projection, stats_);
}

}  // namespace escort::render
