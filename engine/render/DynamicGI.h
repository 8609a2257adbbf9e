#pragma once

// Requests to recompute the environment lighting from the sky; only counted headless.
class DynamicGI {
public:
    static void UpdateEnvironment() { ++updateEnvironmentCount; }
    static inline int updateEnvironmentCount = 0;
};
