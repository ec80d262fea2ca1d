// Drawing through a real OpenGL context: runs under an X server (xvfb-run) or SDL's offscreen
// driver, skipped without either.
#include "platform/Platform.h"
#include "platform/sdl/GlRenderBackend.h"
#include "platform/sdl/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Kelvo::Platform;

namespace {

// An X display, or an SDL video driver asked for by name (SDL_VIDEODRIVER=offscreen draws without one).
bool HaveDisplay() {
    // Only the presence of a variable is tested. A display that is named but cannot be opened
    // shows up later, when the window is created, and skips the test there.
    return std::getenv("DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

// Channels are signed ints rather than bytes, so Near can subtract them without wrapping and At
// can return -1 as a value no real pixel has.
struct Pixel {
    int r, g, b;
};

// Gives each test a 180 by 320 window with an engine drawing into it, plus helpers to build a
// scene, draw a frame and look up single pixels. A test creates its objects, calls Frame, then
// compares At with the colour it expects.
class GlRender : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay())
            GTEST_SKIP()
                << "no DISPLAY: run under xvfb-run (or SDL_VIDEODRIVER=offscreen) to test OpenGL drawing";
        WindowOptions options;
        options.width = 180;
        options.height = 320;
        options.title = "Pipeflow test";
        options.vsync = false;
        std::string error;
        engine = std::make_unique<Engine>(EngineOptions{180, 320});
        window = Window::Create(options, error);
        if (!window)
            GTEST_SKIP() << "no OpenGL 3.3 window: " << error;
        // Runs before the backend is built and before anything reads Screen::width() or
        // Screen::height(), which the pixel lookups rely on.
        window->UpdateScreen();
        auto backend = std::make_unique<GlRenderBackend>(window);
        ASSERT_TRUE(backend->ok()) << backend->error();
        // The engine takes ownership of the backend in the next step, so this raw pointer is kept
        // for reading the statistics. It is valid until TearDown resets the engine.
        gl = backend.get();
        engine->SetRenderer(std::move(backend));
    }
    // The engine owns the renderer and therefore goes before the fixture lets go of the window.
    // Leaving this to member destruction would reverse the order, as window is declared after
    // engine. It also runs after a skipped SetUp, where resetting an empty pointer does nothing.
    void TearDown() override {
        engine.reset();
        window.reset();
    }

    // The default pitch of 90 degrees looks straight down on the xz plane, with +z up the screen.
    // A size of 5 is half the visible height, so 320 pixels span 10 world units and one unit is 32
    // pixels.
    Camera* MakeCamera(Vector3 euler = {90, 0, 0}, float size = 5.0f) {
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0, 20, 0});
        go->transform()->SetEulerAngles(euler);
        auto* cam = go->AddComponent<Camera>();
        cam->orthographicSize = size;
        cam->backgroundColor = {0, 0, 0, 1};
        return cam;
    }

    // A flat square of the given colour lying at a world point.
    MeshRenderer* MakeQuad(Vector3 at, Color color, float half = 0.3f, std::string shader = "Standard") {
        auto* go = GameObject::Create("quad");
        go->transform()->SetPosition(at);
        auto mesh = std::make_shared<Mesh>();
        // The corners lie half a side from the object's origin on y = 0, and the two triangles
        // share the diagonal from vertex 0 to vertex 2. With the default half of 0.3 a quad is 0.6
        // units wide.
        mesh->vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        auto material = std::make_shared<Material>(std::move(shader));
        material->SetColor("_Color", color);
        r->SetSharedMaterial(material);
        return r;
    }

    // Draws one frame and reads it back, as the window would show it.
    void Frame() {
        // One frame is stepped before the read, so pixels holds what that frame drew. The method
        // has to return void, because ASSERT_TRUE leaves a function with a bare return.
        engine->StepFrames(1);
        ASSERT_TRUE(GlRenderBackend::ReadPixels(Screen::width(), Screen::height(), pixels));
    }
    // Screen pixels, y up from the bottom.
    Pixel At(float x, float y) const {
        // The buffer stores its top row first while y counts up from the bottom, so the row is
        // flipped: in a window 320 high, y = 0 is row 319 and y = 319 is row 0.
        const int px = static_cast<int>(x), py = Screen::height() - 1 - static_cast<int>(y);
        // A point outside the window is reported as a failure and answered with -1 channels,
        // instead of indexing past the buffer.
        if (px < 0 || py < 0 || px >= Screen::width() || py >= Screen::height()) {
            ADD_FAILURE() << "(" << x << ", " << y << ") is off the screen";
            return {-1, -1, -1};
        }
        // Each pixel takes four bytes, of which the alpha is left out. For x = 10 and y = 319 the
        // row is 0 and the index 40; one row further down adds 180 * 4 = 720.
        const std::size_t i = (static_cast<std::size_t>(py) * static_cast<std::size_t>(Screen::width()) +
                               static_cast<std::size_t>(px)) *
                              4u;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    std::unique_ptr<Engine> engine;
    std::shared_ptr<Window> window;
    GlRenderBackend* gl = nullptr;
    std::vector<unsigned char> pixels;
};

::testing::AssertionResult Near(Pixel p, Pixel want, int tolerance = 8) {
    // Each channel is judged by itself, so with the default tolerance of 8 a wanted 255 accepts
    // 247 but not 246.
    if (std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
        std::abs(p.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << p.r << ", " << p.g << ", " << p.b << ") wanted ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

} // namespace

TEST_F(GlRender, AWorldPointIsDrawnOnThePixelTheCameraMapsItTo) {
    // A turned camera, so that a mirrored or transposed projection could not pass.
    Camera* cam = MakeCamera({90, 30, 0}, 4.0f);
    // The two squares sit at unrelated distances from the centre and differ in colour, so a swap
    // of axes or a flipped sign moves at least one of them off its expected pixel.
    MakeQuad({2, 0, 2}, {1, 0, 0, 1});
    MakeQuad({-3, 0, -1}, {0, 1, 0, 1});
    Frame();
    const Vector3 red = cam->WorldToScreenPoint({2, 0, 2});
    const Vector3 green = cam->WorldToScreenPoint({-3, 0, -1});
    // Guards the lookups below against a camera that maps the point off the screen.
    ASSERT_GT(red.x, 0.0f);
    ASSERT_LT(red.y, static_cast<float>(Screen::height()));
    EXPECT_TRUE(Near(At(red.x, red.y), {255, 0, 0}));
    EXPECT_TRUE(Near(At(green.x, green.y), {0, 255, 0}));
    // The square's edges land where the camera puts them: just inside is red, just beyond is not.
    const Vector3 inside = cam->WorldToScreenPoint({2.26f, 0, 2.26f});
    // The square reaches from 1.7 to 2.3 on both axes, so 2.26 and 2.34 lie 0.04 to either side of
    // its corner. At size 4 one unit is 320 / 8 = 40 pixels, which makes that 1.6 pixels along
    // each side: close enough to catch a small shift, far enough not to hit the edge pixel itself.
    const Vector3 outside = cam->WorldToScreenPoint({2.34f, 0, 2.34f});
    EXPECT_TRUE(Near(At(inside.x, inside.y), {255, 0, 0}));
    EXPECT_TRUE(Near(At(outside.x, outside.y), {0, 0, 0}));
}

TEST_F(GlRender, AnInterfaceRectIsDrawnWhereItsRectTransformSays) {
    MakeCamera();
    auto* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    // The reference resolution equals the window size, so a canvas unit and a screen pixel have
    // the same length here.
    canvasGo->AddComponent<CanvasScaler>()->referenceResolution = {180.0f, 320.0f};
    auto* panel = GameObject::Create("Panel", canvasGo->transform());
    auto* rt = panel->AddComponent<RectTransform>();
    rt->Place({0.0f, 1.0f}, {60.0f, -80.0f}, {50.0f, 30.0f});
    panel->AddComponent<Image>()->color = {0, 0, 1, 1};
    Frame();
    // The expected area is taken from the transform itself, so the test compares layout with
    // drawing instead of repeating the layout sums.
    const Rect r = rt->ScreenRect();
    ASSERT_GT(r.width, 10.0f);
    // Samples the centre and two opposite corners 1.5 pixels inside, then points 2.5 pixels beyond
    // the left and top sides. The margins keep the checks off the border pixels, where rounding
    // decides the colour.
    EXPECT_TRUE(Near(At(r.x + r.width * 0.5f, r.y + r.height * 0.5f), {0, 0, 255}));
    EXPECT_TRUE(Near(At(r.x + 1.5f, r.y + 1.5f), {0, 0, 255}));
    EXPECT_TRUE(Near(At(r.x + r.width - 1.5f, r.y + r.height - 1.5f), {0, 0, 255}));
    EXPECT_TRUE(Near(At(r.x - 2.5f, r.y + r.height * 0.5f), {0, 0, 0}));
    EXPECT_TRUE(Near(At(r.x + r.width * 0.5f, r.y + r.height + 2.5f), {0, 0, 0}));
}

TEST_F(GlRender, AMeshIsUploadedAgainOnlyWhenItsVersionChanges) {
    MakeCamera();
    MeshRenderer* quad = MakeQuad({0, 0, 0}, {1, 1, 1, 1});
    auto* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    auto* label = GameObject::Create("Label", canvasGo->transform());
    label->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {300, 80});
    // The label makes the backend upload glyphs, so the texture and interface counters have
    // something to count.
    label->AddComponent<Text>()->text = "Level 1";

    Frame();
    // This is a copy, so it keeps the figures of the first frame while the backend goes on
    // counting. Just one mesh upload is expected although a text is drawn too: the label does not
    // count as a mesh.
    const GlRenderBackend::Stats first = gl->stats();
    EXPECT_EQ(first.meshUploads, 1);
    EXPECT_GE(first.textureUploads, 1);
    Frame();
    Frame();
    // Nothing changed: nothing is written to the GPU.
    EXPECT_EQ(gl->stats().meshUploads, 1);
    EXPECT_EQ(gl->stats().textureUploads, first.textureUploads);
    EXPECT_EQ(gl->stats().interfaceUploads, first.interfaceUploads);

    // Writing to the vertices is a plain change of data that announces nothing; MarkChanged is the
    // step that tells the backend to upload again. The two frames that follow show that one mark
    // costs one upload, from 1 to 2, and not one per frame.
    quad->mesh->vertices[0].x -= 0.1f;
    quad->mesh->MarkChanged();
    Frame();
    EXPECT_EQ(gl->stats().meshUploads, 2);
    Frame();
    EXPECT_EQ(gl->stats().meshUploads, 2);

    // A mesh that dies gives back its buffers.
    EXPECT_EQ(gl->stats().cachedMeshes, 1);
    // MakeQuad kept no reference of its own to the mesh, so the renderer's is the one that goes
    // with the object. Two frames are drawn before the count is read, which allows the release to
    // come a frame after the destruction.
    GameObject::Destroy(quad->gameObject());
    Frame();
    Frame();
    EXPECT_EQ(gl->stats().cachedMeshes, 0);
}

TEST_F(GlRender, WorldAndInterfaceTextsShowGlyphs) {
    Camera* cam = MakeCamera();
    // White ground and black letters let a single channel decide whether a glyph covers a pixel.
    cam->backgroundColor = {1, 1, 1, 1};
    auto* sign = GameObject::Create("Sign");
    sign->transform()->SetPosition({0, 0, 2});
    auto* text = sign->AddComponent<TextMesh>();
    text->text = "MMM";
    text->characterSize = 1.0f;
    text->color = {0, 0, 0, 1};
    auto* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<Canvas>();
    auto* label = GameObject::Create("Label", canvasGo->transform());
    auto* rt = label->AddComponent<RectTransform>();
    rt->Place({0.5f, 0.0f}, {0, 40}, {160, 40});
    auto* uiText = label->AddComponent<Text>();
    uiText->text = "MMMM";
    uiText->fontSize = 30.0f;
    uiText->color = {0, 0, 0, 1};
    Frame();
    // Counts the pixels of a screen rectangle whose red is below 100, one sample per pixel, with
    // the far sides excluded. The rectangle must lie within the window, since At fails the test
    // for a point outside it.
    const auto darkPixels = [&](float x0, float y0, float x1, float y1) {
        int dark = 0;
        for (float y = y0; y < y1; y += 1.0f)
            for (float x = x0; x < x1; x += 1.0f)
                if (At(x, y).r < 100)
                    ++dark;
        return dark;
    };
    // The world text sits around its object's screen point; the rest of the world stays white.
    const Vector3 at = cam->WorldToScreenPoint({0, 0, 2});
    // The camera shows 10 units over the window's height, so a unit is 32 pixels. The searched box
    // is two units by one, 64 by 32 pixels, and over 50 of its 2048 must be dark.
    const float unit = static_cast<float>(Screen::height()) / 10.0f;
    EXPECT_GT(darkPixels(at.x - unit, at.y - unit * 0.5f, at.x + unit, at.y + unit * 0.5f), 50);
    // Three units below the sign, 96 pixels down the screen, the same box has to be empty. This
    // rules out a frame that is dark everywhere, which would satisfy the count above.
    const Vector3 empty = cam->WorldToScreenPoint({0, 0, -1});
    EXPECT_EQ(darkPixels(empty.x - unit, empty.y - unit * 0.5f, empty.x + unit, empty.y + unit * 0.5f), 0);
    const Rect r = rt->ScreenRect();
    EXPECT_GT(darkPixels(r.x, r.y, r.x + r.width, r.y + r.height), 50);
}

// The same shaders build and draw in an OpenGL ES 3.0 context, so a GLES or WebGL port needs none.
TEST(GlRenderEs, TheShadersBuildAndDrawUnderOpenGlEs3) {
    if (!HaveDisplay())
        GTEST_SKIP()
            << "no DISPLAY: run under xvfb-run (or SDL_VIDEODRIVER=offscreen) to test OpenGL drawing";
    Engine engine({120, 160});
    WindowOptions options;
    options.width = 120;
    options.height = 160;
    options.vsync = false;
    options.preferGles = true;
    std::string error;
    auto window = Window::Create(options, error);
    // A window may open with a desktop context even though GLES was preferred. Such a run is
    // skipped, because it would say nothing about the ES shaders.
    if (!window || !window->gles())
        GTEST_SKIP() << "no OpenGL ES 3.0 context here " << error;
    window->UpdateScreen();
    auto backend = std::make_unique<GlRenderBackend>(window);
    ASSERT_TRUE(backend->ok()) << backend->error();
    engine.SetRenderer(std::move(backend));

    auto* camGo = GameObject::Create("Main Camera");
    camGo->transform()->SetPosition({0, 20, 0});
    camGo->transform()->SetEulerAngles({90, 0, 0});
    Camera* cam = camGo->AddComponent<Camera>();
    cam->backgroundColor = {0, 0, 0, 1};
    auto* go = GameObject::Create("quad");
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->SetSharedMaterial(std::make_shared<Material>("Water"));
    r->sharedMaterial()->SetColor("_Color", {0, 0, 1, 1});
    engine.StepFrames(1);
    std::vector<unsigned char> pixels;
    ASSERT_TRUE(GlRenderBackend::ReadPixels(Screen::width(), Screen::height(), pixels));
    const Vector3 p = cam->WorldToScreenPoint({0, 0, 0});
    // Same lookup as At in the fixture, with the row flipped and four bytes per pixel. For a point
    // at (60, 80) in this 120 by 160 window the row is 79 and the index (79 * 120 + 60) * 4 =
    // 38160.
    const std::size_t i = (static_cast<std::size_t>(Screen::height() - 1 - static_cast<int>(p.y)) *
                               static_cast<std::size_t>(Screen::width()) +
                           static_cast<std::size_t>(p.x)) *
                          4u;
    // Blue and red are held to loose bounds instead of an exact colour, so the water shader may
    // shade the blue it is given.
    EXPECT_GT(pixels[i + 2], 150) << "the water's colour shows";
    EXPECT_LT(pixels[i], 60);
}
