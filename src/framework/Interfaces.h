#pragma once
// The framework interfaces the event bus drives. Every lifecycle interface extends IEventBehaviour
// virtually, so a component implementing several of them has one IsActive().
#include "framework/EventParam.h"

#include <string_view>
#include <vector>

namespace Kelvo {

// Registers itself in Controllers under its own class.
class IController {
public:
    virtual ~IController() = default;
    virtual void LocateController() = 0;
};

// Registers itself in Pool under its own class.
class IGroup {
public:
    virtual ~IGroup() = default;
    virtual void LocateGroup() = 0;
};

class IEventBehaviour {
public:
    virtual ~IEventBehaviour() = default;
    // Asked before every call; an inactive receiver is skipped for that call only.
    virtual bool IsActive() const = 0;
};

class IEventListener : public virtual IEventBehaviour {
public:
    virtual void OnEventRaise(std::string_view gameEvent, const EventParam& param) = 0;
};

class IEventAwake : public virtual IEventBehaviour {
public:
    virtual void BehaviourAwake() = 0;
};

class IEventStart : public virtual IEventBehaviour {
public:
    virtual void BehaviourStart() = 0;
};

class IEventUpdate : public virtual IEventBehaviour {
public:
    virtual void BehaviourUpdate(float deltaTime) = 0;
};

class IEventFixedUpdate : public virtual IEventBehaviour {
public:
    virtual void BehaviourFixedUpdate(float deltaTime) = 0;
};

class IEventLateUpdate : public virtual IEventBehaviour {
public:
    virtual void BehaviourLateUpdate(float deltaTime) = 0;
};

class IEventPauseApp : public virtual IEventBehaviour {
public:
    virtual void BehaviourPauseApp(bool isPause) = 0;
};

class IEventQuitApp : public virtual IEventBehaviour {
public:
    virtual void BehaviourQuitApp() = 0;
};

class IComponentMap {
public:
    virtual ~IComponentMap() = default;
    virtual const std::vector<int>& GetArrayObjID() = 0;
    virtual bool IsContain(int objID) const = 0;
    virtual void Remove(int objID) = 0;
    virtual void RemoveAll() = 0;
};

} // namespace Kelvo
