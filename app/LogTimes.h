#pragma once
#include <cstdint>
#include <string>

// "[mm:ss.mmm] ": the run's clock in front of a log line (--times), so a reader sees when
// each thing happened. Minutes go past 99 rather than wrap.
std::string TimePrefix(int64_t micros);
