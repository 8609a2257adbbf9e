#pragma once
#include <string>

#include "core/GameTypes.h"

// What a headless run did, printed at its end.
class GameSummary {
public:
    GameSummary();
    ~GameSummary();
    void OnPlayerDied();
    void OnLoadScene(const std::string& sceneName);
    void OnAddcoin(int amount);
    void OnWeponTypeChanged(WeponType type);
    // Once a frame: the balance's rises and falls are the coins earned and spent, whoever
    // moved it.
    void WatchBalance();
    std::string Text(double seconds, int frames) const;

private:
    int deaths_ = 0;
    int guardsFelled_ = 0;
    long long coinsPaid_ = 0;
    long long balance_ = 0;  // the balance at the last look
    long long coinsEarned_ = 0;
    long long coinsSpent_ = 0;
};
