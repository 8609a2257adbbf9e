/*
 * Registers the listener component; its pause and volume are static.
 */
#include "engine/audio/AudioListener.h"

#include "engine/Schema.h"

REGISTER_COMPONENT(AudioListener);
