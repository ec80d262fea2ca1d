#pragma once
// The immediate-mode drawing seam (platform/engine/Gui.h) drawn with Dear ImGui over the game, in
// the window's OpenGL context. It reads presses, keys and typed text from the engine's input layer
// (never from SDL directly), so what the window does and what the null back ends replay in tests
// go through one path. It draws only what components submit in OnGUI.
#include "platform/engine/Gui.h"

#include <memory>
#include <string>

namespace Kelvo::Platform {

class ImGuiGuiBackend final : public IGuiBackend {
public:
    // Needs a current OpenGL 3.3 core (or ES 3.0) context; `contextOwner` keeps it alive until the
    // back end's GL objects are freed.
    explicit ImGuiGuiBackend(std::shared_ptr<void> contextOwner = nullptr);
    ~ImGuiGuiBackend() override;
    ImGuiGuiBackend(const ImGuiGuiBackend&) = delete;
    ImGuiGuiBackend& operator=(const ImGuiGuiBackend&) = delete;

    // False when the shaders did not build; nothing is drawn then (presses still work).
    bool ok() const;
    const std::string& error() const;

    void BeginFrame() override;
    void EndFrame() override;
    void Draw() override;

    void DrawRect(const Rect& rect, Color color) override;
    void Label(const Rect& rect, const std::string& text, GuiStyle style, float fontSize) override;
    bool Button(const Rect& rect, const std::string& text, GuiStyle style, float fontSize) override;
    bool TextField(const Rect& rect, const std::string& id, std::string& text, float fontSize,
                   bool masked = false) override;
    void BeginScrollView(const Rect& view, Vector2& scroll, const Rect& content) override;
    void EndScrollView() override;
    Vector2 CalcTextSize(const std::string& text, float fontSize) const override;

    // Vertices drawn in the last frame (tests).
    int lastVertexCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace Kelvo::Platform
