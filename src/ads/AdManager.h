#pragma once

#include <string>
#include <string_view>

#include "platform/ads/AdListener.h"
#include "platform/core/SingletonBase.h"

namespace wr {
class AdvertisingService;
}

// The rewarded video revive: initialises the advertising service, answers whether the video
// can be shown, shows it, and revives the run when the service reports it watched to the end.
// It listens to the service for the whole run of the app. Unlike the other managers it leaves
// a second instance alone; the scene holds one.
class AdManager : public SingletonBase<AdManager>, public wr::AdListener {
public:
    static constexpr const char* kObjectName = "AdManager";
    static constexpr std::string_view rewardPlacementId = "rewardedVideo";
    static constexpr bool testMode = false;

    // Scene-set: the game's id at the advertising service (7 decimal digits), and the service,
    // which lives on the same scene object (so neither outlives the other).
    std::string googlePlayGameId = "4271953";
    wr::AdvertisingService* service = nullptr;

    bool IsAdsReady() const;
    void ShowAdvertisement();

    void OnAdReady(std::string_view placementId) override;
    void OnAdStarted(std::string_view placementId) override;
    void OnAdFinished(std::string_view placementId, wr::AdShowResult result) override;
    void OnAdError(std::string_view message) override;

protected:
    void OnCreate() override;

private:
    std::string ServiceName() const;
};
