#pragma once
// Plain data records kept in Pool (Game, PlayerSecret, AutoLevelDesign) and their way to the shared
// state: IDataExt::Game(*this) and friends, the same six accessors components have.
#include "framework/Controllers.h"
#include "framework/Pool.h"
#include "framework/SharedTypes.h"

namespace Kelvo {

struct IData {};

namespace IDataExt {
template <class T = ServicesController> T* Services(const IData&) {
    return Controllers::Get<T>();
}
template <class T = ::Kelvo::Game> T* Game(const IData&) {
    return Pool::Get<T>();
}
template <class T = GamePlayGroup> T* GamePlay(const IData&) {
    return Pool::Get<T>();
}
template <class T = PlayerSecret> T* PlayerData(const IData&) {
    return Pool::Get<T>();
}
template <class T = UIGroup> T* UI(const IData&) {
    return Pool::Get<T>();
}
template <class T = GameConfig> T* Config(const IData&) {
    return Pool::Get<T>();
}
} // namespace IDataExt

} // namespace Kelvo
