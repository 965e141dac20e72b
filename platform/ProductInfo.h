#pragma once

// The product's name, maker and version. They are set once, in the top-level CMakeLists.txt, which
// gives the same values to the plug-in target and to every library.
namespace korlune::product
{
inline constexpr const char* name = ORVEX_PRODUCT_NAME;
inline constexpr const char* company = ORVEX_COMPANY_NAME;
inline constexpr const char* version = ORVEX_PRODUCT_VERSION;
} // namespace korlune::product
