#include "ads/AdManager.h"

#include "game/GameManager.h"
#include "platform/ads/AdvertisingService.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

void AdManager::OnCreate() {
    OnSingletonCreate();
    if (service == nullptr) {
        wr::Log::Error("AdManager: no advertising service, the video revive is off");
    } else {
        service->AddListener(this);
        service->Initialize(googlePlayGameId, testMode);
    }
    Owner().MarkSurviveSceneChange();
}

std::string AdManager::ServiceName() const {
    return service != nullptr ? service->Name() : std::string();
}

bool AdManager::IsAdsReady() const {
    return service != nullptr && service->IsReady(rewardPlacementId);
}

void AdManager::ShowAdvertisement() {
    if (service != nullptr) {
        service->Show(rewardPlacementId);
    }
}

void AdManager::OnAdReady(std::string_view /*placementId*/) {}

void AdManager::OnAdStarted(std::string_view /*placementId*/) {}

void AdManager::OnAdFinished(std::string_view /*placementId*/, wr::AdShowResult result) {
    switch (result) {
        case wr::AdShowResult::Failed:
            wr::Log::Warning(ServiceName() + " Ads Error: The ad did not finish due to an error.");
            break;
        case wr::AdShowResult::Finished:
            // Only a run that is still over is revived: a report that comes after the run went
            // on (or a second report of one video) must not clear the field of a live game.
            if (GameManager::Instance()->isGameOver) {
                GameManager::Instance()->RestartGame_Ads();
            }
            break;
        case wr::AdShowResult::Skipped:
            break;
    }
}

void AdManager::OnAdError(std::string_view message) {
    wr::Log::Error(ServiceName() + " Ads Error:" + std::string(message));
}
