#pragma once
// Environment values as the engine reads them. Linux does not set NUMBER_OF_PROCESSORS, so when it
// is unset the helper answers it from the processor count; setting it (tests do) overrides that.
#include <cstdint>
#include <string>

namespace platform {

// Bounds of the processor count handed to the engine.
constexpr int32_t kMinProcessorCount = 1;
constexpr int32_t kMaxProcessorCount = 64;

// The value of an environment variable; false when it is unset (NUMBER_OF_PROCESSORS is always set).
bool GetEnvironmentValue(const char* name, std::string& value);

// NUMBER_OF_PROCESSORS as a number within kMinProcessorCount..kMaxProcessorCount; text that is not
// a number counts as unset.
int32_t GetProcessorCount();

} // namespace platform
