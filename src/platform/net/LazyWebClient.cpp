/*
 * Get runs the maker on its first call, then either forwards to the client that came of it or
 * hands back a request already finished as a network error.
 */
#include "platform/net/LazyWebClient.h"

#include "platform/core/Log.h"

namespace wr {

std::shared_ptr<WebRequest> LazyWebClient::Get(const std::string& url) {
    if (!tried_) {
        // Set before the maker runs and never cleared, so a failed start is not retried.
        tried_ = true;
        std::string error;
        client_ = maker_ ? maker_(error) : nullptr;
        if (client_ == nullptr) {
            failure_ = "no web client: " + (error.empty() ? std::string("none was made") : error);
            Log::Error(failure_ + "; downloads are off for this run");
        }
    }
    if (client_ != nullptr) {
        return client_->Get(url);
    }
    auto request = std::make_shared<WebRequest>();
    request->url = url;
    request->isDone = true;
    request->isNetworkError = true;
    request->error = failure_;
    return request;
}

void LazyWebClient::Poll() {
    if (client_ != nullptr) {
        client_->Poll();
    }
}

}  // namespace wr
