#pragma once
// Marks the C entry points of our MBROLA-compatible libraries.
#define ZB_EXPORT extern "C" __attribute__((visibility("default")))
