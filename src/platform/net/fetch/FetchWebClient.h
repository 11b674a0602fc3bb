#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/WebClient.h"

namespace wr {

// Plain GETs through the browser's own fetch. The browser runs the transfer between frames and
// its callbacks only note the outcome; Poll() fills each finished request on the frame loop, as
// the other clients do. Only https is fetched (plain http to the loopback host when allowed).
class FetchWebClient : public WebClient {
public:
    struct Options {
        unsigned long totalTimeoutMs = 30000;
        // A table is a few kilobytes; anything far larger is not a table.
        std::size_t maxBodyBytes = 4u * 1024u * 1024u;
        bool allowLoopbackHttp = false;
    };

    FetchWebClient();
    explicit FetchWebClient(Options options);
    ~FetchWebClient() override;
    FetchWebClient(const FetchWebClient&) = delete;
    FetchWebClient& operator=(const FetchWebClient&) = delete;

    // A request refused before it starts is done at once, with isNetworkError and the cause.
    std::shared_ptr<WebRequest> Get(const std::string& url) override;
    void Poll() override;

    std::size_t InFlight() const { return transfers_.size(); }

    struct Transfer;

private:
    Options options_;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace wr
