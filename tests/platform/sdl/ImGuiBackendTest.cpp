// The immediate-mode seam drawn with Dear ImGui in a real OpenGL context: it draws where it is told,
// and presses and typing reach it through the engine's input layer. Runs under an X server
// (xvfb-run) or SDL's offscreen driver, skipped without either.
#include "platform/sdl/ImGuiBackend.h"
#include "platform/Platform.h"
#include "platform/sdl/GlRenderBackend.h"
#include "platform/sdl/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Kelvo::Platform;

namespace {

// Draws a rectangle, a button and a text field at fixed places and counts what comes back, so a
// test can aim taps at known rectangles.
class Drawer : public Component {
public:
    int presses = 0;
    int changes = 0;
    std::string text = "ab";
    void OnGUI() override {
        Gui::DrawRect({10, 10, 60, 40}, {1, 0, 0, 1});
        if (Gui::Button({100, 100, 120, 40}, "Press", GuiStyle::Button, 16))
            ++presses;
        // The field edits the string in place and returns true when the text has changed.
        if (Gui::TextField({100, 200, 120, 40}, "field", text, 16))
            ++changes;
    }
};

class ImGuiBackendTest : public ::testing::Test {
protected:
    // Skipping here leaves out the test body, but TearDown still runs, so it has to cope with an
    // engine or window that was not created.
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
            GTEST_SKIP() << "no DISPLAY: run under xvfb-run to test drawing";
        WindowOptions options;
        options.width = 320;
        options.height = 320;
        options.title = "Pipeflow test";
        options.vsync = false;
        options.hidden = true;
        std::string error;
        engine = std::make_unique<Engine>(EngineOptions{320, 320});
        window = Window::Create(options, error);
        if (!window)
            GTEST_SKIP() << "no OpenGL 3.3 window: " << error;
        window->UpdateScreen();
        engine->SetRenderer(std::make_unique<GlRenderBackend>(window));
        auto gui = std::make_unique<ImGuiGuiBackend>(window);
        ASSERT_TRUE(gui->ok()) << gui->error();
        // The raw pointer is taken before ownership moves to the engine, so it is valid just as
        // long as the engine keeps this backend.
        imgui = gui.get();
        engine->SetGui(std::move(gui));
        drawer = GameObject::Create("Drawer")->AddComponent<Drawer>();
    }
    void TearDown() override {
        // The engine goes first, so the renderer and GUI backends it owns are destroyed before the
        // fixture lets go of the window they were given.
        engine.reset();
        window.reset();
    }
    NullInputBackend& input() { return dynamic_cast<NullInputBackend&>(engine->input()); }
    // A point given from the top-left, as the seam's rects are.
    Vector2 FromTop(float x, float y) const { return {x, static_cast<float>(Screen::height()) - y}; }

    std::unique_ptr<Engine> engine;
    std::shared_ptr<Window> window;
    ImGuiGuiBackend* imgui = nullptr;
    Drawer* drawer = nullptr;
};

TEST_F(ImGuiBackendTest, DrawsWhereToldAndTakesPressesAndTypingFromTheInputLayer) {
    engine->StepFrames(2);
    std::vector<unsigned char> pixels;
    ASSERT_TRUE(GlRenderBackend::ReadPixels(Screen::width(), Screen::height(), pixels));
    // Rows are counted from the top with four bytes per pixel: at a width of 320, pixel (40, 30)
    // starts at byte (30 * 320 + 40) * 4 = 38560.
    const auto at = [&](int x, int yFromTop) {
        const std::size_t i =
            (static_cast<std::size_t>(yFromTop) * static_cast<std::size_t>(Screen::width()) +
             static_cast<std::size_t>(x)) *
            4u;
        return std::array<int, 3>{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    EXPECT_EQ(at(40, 30), (std::array<int, 3>{255, 0, 0}));
    EXPECT_GT(imgui->lastVertexCount(), 0);

    // The button covers x 100 to 220 and y 100 to 140 from the top, so this hits its centre.
    input().InjectTap(FromTop(160, 120));
    engine->StepFrames(3);
    EXPECT_EQ(drawer->presses, 1);
    input().InjectTap(FromTop(20, 300)); // outside every item
    engine->StepFrames(3);
    EXPECT_EQ(drawer->presses, 1);

    // The tap gives the field focus, and the frames after it let that take effect before keys
    // arrive.
    input().InjectTap(FromTop(160, 220));
    engine->StepFrames(3);
    // End moves the caret behind "ab", so typing gives "abc9" and Backspace leaves "abc".
    input().InjectKey(KeyCode::End);
    input().InjectText("c9");
    input().InjectKey(KeyCode::Backspace);
    engine->StepFrames(4);
    EXPECT_EQ(drawer->text, "abc");
    EXPECT_GE(drawer->changes, 2);
}

} // namespace
