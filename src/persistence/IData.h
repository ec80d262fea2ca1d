#pragma once
// Marker for the plain data records the game keeps in its shared registry.
namespace Kelvo {

struct IData {};

} // namespace Kelvo
