#pragma once

#include <string_view>

namespace wr {

// How a shown ad ended.
enum class AdShowResult {
    Failed,    // it could not be shown or broke off
    Skipped,   // the viewer closed it before its end
    Finished,  // watched to the end
};

// Hears the advertising service. Every call comes on the frame-loop thread.
class AdListener {
public:
    virtual ~AdListener() = default;
    virtual void OnAdReady(std::string_view placementId) = 0;
    virtual void OnAdStarted(std::string_view placementId) = 0;
    virtual void OnAdFinished(std::string_view placementId, AdShowResult result) = 0;
    virtual void OnAdError(std::string_view message) = 0;
};

}  // namespace wr
