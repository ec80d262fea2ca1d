#pragma once
// The service configuration asset: SDK keys, ad units, A/B tests. Fields are added with the services.
namespace Kelvo {

struct ServicesConfig {};

} // namespace Kelvo
