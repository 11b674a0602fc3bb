#pragma once

#include <string>

namespace wr {

// Which addresses the browser's web client may fetch: https anywhere, plain http only to the
// loopback host and only when allowed (tests serve tables from 127.0.0.1). Kept apart from the
// client so that native tests can check it.
class FetchAddress {
public:
    // Empty when the address may be fetched, else why not.
    static std::string Refusal(const std::string& url, bool allowLoopbackHttp);
};

}  // namespace wr
