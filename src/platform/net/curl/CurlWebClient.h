#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/net/WebClient.h"

namespace wr {

// Plain GETs over the libcurl multi interface, driven from the frame loop: Poll() moves every
// transfer on without blocking and fills its request when it ends. Certificates are always
// checked; only https is allowed, and plain http only to the loopback host when the options
// say so (tests serve tables from 127.0.0.1).
class CurlWebClient : public WebClient {
public:
    struct Options {
        long connectTimeoutMs = 10000;
        long totalTimeoutMs = 30000;
        // A transfer slower than this many bytes a second for this many seconds is ended: a
        // server that drips its answer fails in seconds instead of holding on to the end of
        // the total time-out.
        long lowSpeedBytesPerSecond = 256;
        long lowSpeedSeconds = 5;
        // A table is a few kilobytes; anything far larger is not a table.
        size_t maxBodyBytes = 4u * 1024u * 1024u;
        bool allowLoopbackHttp = false;
    };

    CurlWebClient();
    explicit CurlWebClient(Options options);
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    // A request refused before it starts (bad address, scheme not allowed) is done at once,
    // with isNetworkError set and the cause in `error`.
    std::shared_ptr<WebRequest> Get(const std::string& url) override;
    void Poll() override;

    size_t InFlight() const;

private:
    struct Impl;
    Options options_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace wr
