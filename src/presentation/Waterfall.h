#pragma once
// Water pouring out of an open pipe end: a falling sheet with a splash, hung on the end, that grows
// in when the end opens and shrinks away when water stops reaching it.
#include "framework/BaseBehaviour.h"
#include "platform/Platform.h"

#include <memory>
#include <vector>

namespace Kelvo {

class Waterfall : public _BaseBehaviour {
public:
    // The falling sheet; its object's local position and scale are animated.
    Ref<MeshRenderer> meshRenderer;
    // The splash, shown while the waterfall pours.
    Ref<GameObject> particleSystem;
    std::vector<Color> vertexColors;
    std::shared_ptr<Mesh> mesh;
    Vector3 initialPos{0.0f};
    Vector3 initialScale{1.0f};

    void StartWaterfall();
    void StopWaterfall();
    void StopWaterfallInstantly();
    void SetWaterMat(std::shared_ptr<Material> mat);
    void SetColor(const Color& color);
    void ReturnToPool();

    void Awake() override;

private:
    Routine IEFill();
    Routine IEDrain();
    // The fill level of the pipe end this waterfall hangs on.
    float EndLevel() const;
    void SetAlpha(float alpha);
};

} // namespace Kelvo
