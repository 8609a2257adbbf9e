/*
 * Static integers starting at zero, shared program-wide; the deleted constructor rules out
 * instances.
 */
#pragma once

// Ad counters nothing uses.
class AdsConstants {
public:
    AdsConstants() = delete;

    static inline int firstiAdCounter = 0;
    static inline int secondiAdCounter = 0;
    static inline int firstrAdCounter = 0;
    static inline int secondrAdCounter = 0;
};
