/*
 * Gives bare templates for the framework's kinds. The controller registers itself and receives bus
 * calls through the interfaces it inherits, the group registers with Pool, and the plain structs
 * describe their members through Fields().
 */
#pragma once
// The minimal form of each framework kind, to copy from when adding one.
#include "framework/BaseBehaviour.h"
#include "framework/Interfaces.h"
#include "platform/Platform.h"

namespace Kelvo {

class _EmptyController : public _BaseBehaviour,
                         public IController,
                         public IEventListener,
                         public IEventAwake,
                         public IEventStart {
public:
    void LocateController() override;
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;
    bool IsActive() const override;
    void BehaviourAwake() override;
    void BehaviourStart() override;
};

class _EmptyGroup : public _BaseBehaviour, public IGroup {
public:
    Ref<GameObject> emptyObject;
    Ref<Transform> emptyTransform;

    void LocateGroup() override;
};

// A configuration asset.
struct _EmptyConfig {
    int configData = 0;

    // A member added to the struct must be listed here too, or code that walks Fields() will not
    // see it.
    static constexpr auto Fields() { return FieldList(KELVO_FIELD(_EmptyConfig, configData)); }
};

enum class _EmptyEnum { ENUM_1 = 0, ENUM_2 = 1 };

struct Empty {
    int emptyData = 0;

    static constexpr auto Fields() { return FieldList(KELVO_FIELD(Empty, emptyData)); }
};

} // namespace Kelvo
