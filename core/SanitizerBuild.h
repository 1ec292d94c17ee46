#pragma once
// Which sanitizers this translation unit is built with. GCC announces them with __SANITIZE_ADDRESS__
// and __SANITIZE_THREAD__; clang defines neither and answers __has_feature instead, so code that asks
// one compiler's way only takes the plain path under the other (the tests' leak-check pause and heap
// counter then did nothing under clang, and the GL driver's allocations counted as leaks).
#if defined(__SANITIZE_ADDRESS__)
#define VARDECK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARDECK_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define VARDECK_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VARDECK_THREAD_SANITIZER 1
#endif
#endif
