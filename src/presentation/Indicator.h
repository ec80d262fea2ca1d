#pragma once
// A sign standing in the scene that shows a count against a maximum (moves left in a limited-steps
// level). The pulse and the look are built on top of the values kept here.
#include "framework/BaseBehaviour.h"
#include "platform/Platform.h"

namespace Kelvo {

class Indicator : public _BaseBehaviour {
public:
    Ref<Transform> animObject;
    int maxValue = 0;
    int curValue = 0;

    virtual void SetTick(int max, int count) {
        maxValue = max;
        curValue = count;
    }
};

} // namespace Kelvo
