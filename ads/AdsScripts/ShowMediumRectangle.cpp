/*
 * Passes the component's enabling and disabling on to the ad manager, doing nothing while there is
 * no manager.
 */
#include "ads/AdsScripts/ShowMediumRectangle.h"

#include "ads/AdsScripts/Ads_Manager.h"
#include "engine/Schema.h"

REGISTER_COMPONENT(ShowMediumRectangle);

void ShowMediumRectangle::OnEnable() {
    if (Ads_Manager::instance) Ads_Manager::instance->ShowMRecAdsMed();
}

void ShowMediumRectangle::OnDisable() {
    if (Ads_Manager::instance) Ads_Manager::instance->HideMRecAdsMed();
}
