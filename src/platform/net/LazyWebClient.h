#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/net/WebClient.h"

namespace wr {

// A web client made at the first request instead of at start-up: the real client may bring
// libraries (TLS, name lookup) that a run without downloads should never load. When making it
// fails, that is logged once and every request ends at once as a network error with the cause,
// as an unreachable server would, so callers fall back as they do offline.
class LazyWebClient : public WebClient {
public:
    // Makes the real client, or returns null and says why in `error`.
    using Maker = std::function<std::unique_ptr<WebClient>(std::string& error)>;

    explicit LazyWebClient(Maker maker) : maker_(std::move(maker)) {}

    std::shared_ptr<WebRequest> Get(const std::string& url) override;
    void Poll() override;

    // Whether the real client has been asked for, and whether it came.
    bool Tried() const { return tried_; }
    bool Made() const { return client_ != nullptr; }

private:
    Maker maker_;
    std::unique_ptr<WebClient> client_;
    std::string failure_;
    bool tried_ = false;
};

}  // namespace wr
