#pragma once
#include <string>

// The unlock flags of stations and characters: 1 under the key once opened, and a count of
// the locked things opened in this run, for the run's summary.
namespace Unlocks {
bool IsSet(const std::string& key);
// Stores 1 without a flush; counts only a key that was not yet 1.
void Set(const std::string& key);
int MadeThisRun();
}  // namespace Unlocks
