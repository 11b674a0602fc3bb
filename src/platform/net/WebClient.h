#pragma once

#include <memory>
#include <string>

#include "platform/net/WebRequest.h"

namespace wr {

// Non-blocking HTTP GET. The frame loop calls Poll() once per frame; no threads.
class WebClient {
public:
    virtual ~WebClient() = default;
    virtual std::shared_ptr<WebRequest> Get(const std::string& url) = 0;
    virtual void Poll() = 0;
};

}  // namespace wr
