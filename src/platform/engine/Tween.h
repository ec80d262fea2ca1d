#pragma once
// Tweens: animated values over time, driven by the frame loop after the routines.
namespace Kelvo::Platform {

class TweenManager {
public:
    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every tween: scaled ones by dt, real-time ones by unscaledDt.
    void Update(float dt, float unscaledDt);
    void Clear();
};

} // namespace Kelvo::Platform
