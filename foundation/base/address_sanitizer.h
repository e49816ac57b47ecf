#pragma once
// QV_ADDRESS_SANITIZER is 1 in a build under AddressSanitizer, whichever compiler made it (clang
// does not name the feature with GCC's __SANITIZE_ADDRESS__), else 0. The pools then give each
// block memory of its own, so that the sanitizer sees every block's bounds.
#if defined(__SANITIZE_ADDRESS__)
#define QV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef QV_ADDRESS_SANITIZER
#define QV_ADDRESS_SANITIZER 0
#endif
