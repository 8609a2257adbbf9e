#pragma once
#include <string>

// What a headless run did, printed at its end.
class GameSummary {
public:
    GameSummary();
    ~GameSummary();
    void OnPlayerDied() { ++deaths_; }
    std::string Text(double seconds, int frames) const;

private:
    int deaths_ = 0;
};
