/*
 * Hands the message to Debug::Log unchanged.
 */
#include "ads/AdsScripts/Logging.h"

#include "engine/Debug.h"

void Logging::Log(std::string_view message) { Debug::Log(message); }
