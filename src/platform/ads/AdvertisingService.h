#pragma once

#include <string>
#include <string_view>

namespace wr {

class AdListener;

// A source of rewarded video ads. Outcomes reach the registered listeners, never the caller.
class AdvertisingService {
public:
    virtual ~AdvertisingService() = default;
    virtual void AddListener(AdListener* listener) = 0;
    virtual void RemoveListener(AdListener* listener) = 0;
    virtual void Initialize(std::string_view gameId, bool testMode) = 0;
    virtual bool IsReady(std::string_view placementId) const = 0;
    virtual void Show(std::string_view placementId) = 0;
    // How the service calls itself in log lines.
    virtual const std::string& Name() const = 0;
};

}  // namespace wr
