#pragma once
#include <string>

// What a headless run did, printed at its end.
class GameSummary {
public:
    GameSummary();
    ~GameSummary();
    void OnPlayerDied();
    void OnLoadScene(const std::string& sceneName);
    void OnAddcoin(int amount);
    std::string Text(double seconds, int frames) const;

private:
    int deaths_ = 0;
    int guardsFelled_ = 0;
    long long coinsPaid_ = 0;
};
