#pragma once

class Ads_Manager;

// One show call on the ad manager of the run, looked up now. With no ad manager alive the
// request is skipped with one line, so a load or a menu goes on without its ad.
void AskAdManager(void (Ads_Manager::*show)(), const char* who);
