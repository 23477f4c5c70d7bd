#pragma once
// How the guitar controller identifies itself.
#include <cstdint>

// The product name its Windows driver reports; compared over all 36 bytes, the NUL included.
constexpr char kGuitarProductName[] = "Controller (Guitar Hero X-plorer  )";
static_assert(sizeof(kGuitarProductName) == 36);

// Its USB ids, for systems that report it under another name.
constexpr uint16_t kGuitarVendorId = 0x1430;
constexpr uint16_t kGuitarProductId = 0x4748;
