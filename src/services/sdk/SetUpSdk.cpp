/*
 * Stands in for an absent SDK by logging and reporting failure before Init returns.
 */
#include "services/sdk/SetUpSdk.h"

#include "platform/engine/Log.h"

namespace Kelvo {

void SetUpSdkMock::Init(std::function<void(bool)> callback) {
    Platform::Debug::Log(m_SdkName + " SDK is not available; its start-up fails");
    if (callback)
        callback(false);
}

} // namespace Kelvo
