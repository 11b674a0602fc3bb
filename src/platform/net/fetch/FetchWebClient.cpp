/*
 * Starts browser fetches and turns their outcomes into WebRequest results. Get refuses an address
 * or starts the fetch with a Transfer as its user data; the callback only sets that Transfer's
 * finished flag. Poll then fills the request, closes the fetch and drops the Transfer, so requests
 * that were started change only inside Poll or the destructor.
 */
#include "platform/net/fetch/FetchWebClient.h"

#include <emscripten/fetch.h>

#include <cstring>

#include "platform/net/fetch/FetchAddress.h"

namespace wr {

struct FetchWebClient::Transfer {
    emscripten_fetch_t* fetch = nullptr;
    std::shared_ptr<WebRequest> request;
    bool finished = false;
};

namespace {

// Success and failure alike: Poll() reads the status, and an error has status 0 or >= 400.
void Finished(emscripten_fetch_t* fetch) {
    static_cast<FetchWebClient::Transfer*>(fetch->userData)->finished = true;
}

}  // namespace

FetchWebClient::FetchWebClient() : FetchWebClient(Options{}) {}

FetchWebClient::FetchWebClient(Options options) : options_(options) {}

FetchWebClient::~FetchWebClient() {
    for (auto& transfer : transfers_) {
        // The Transfer is still alive here, as it must be while the fetch holds a pointer to it.
        emscripten_fetch_close(transfer->fetch);  // aborts a transfer still under way
        transfer->request->isNetworkError = true;
        transfer->request->error = "request abandoned: the web client was closed";
        transfer->request->isDone = true;
    }
}

std::shared_ptr<WebRequest> FetchWebClient::Get(const std::string& url) {
    auto request = std::make_shared<WebRequest>();
    request->url = url;
    const std::string refusal = FetchAddress::Refusal(url, options_.allowLoopbackHttp);
    if (!refusal.empty()) {
        request->isNetworkError = true;
        request->error = refusal;
        request->isDone = true;
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    emscripten_fetch_attr_t attr;
    // Resets the whole structure, so it has to come before the fields are set.
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    // Without this flag the body would not be left in fetch->data for Poll to read.
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = options_.totalTimeoutMs;
    attr.onsuccess = &Finished;
    attr.onerror = &Finished;
    // Points at the heap object, not the unique_ptr, so it stays valid when the vector grows or
    // Poll shifts its entries.
    attr.userData = transfer.get();
    transfer->fetch = emscripten_fetch(&attr, url.c_str());
    if (transfer->fetch == nullptr) {
        request->isNetworkError = true;
        request->error = "the browser could not start the transfer";
        request->isDone = true;
        return request;
    }
    transfers_.push_back(std::move(transfer));
    return request;
}

void FetchWebClient::Poll() {
    std::erase_if(transfers_, [this](const std::unique_ptr<Transfer>& transfer) {
        if (!transfer->finished) {
            return false;
        }
        emscripten_fetch_t* fetch = transfer->fetch;
        WebRequest& request = *transfer->request;
        request.responseCode = fetch->status;
        // Size is judged before status, so an over-size 404 page counts as a network error with no
        // text, though responseCode still says 404. A body of exactly the limit passes.
        if (fetch->numBytes > options_.maxBodyBytes) {
            request.isNetworkError = true;
            request.error =
                "response body larger than " + std::to_string(options_.maxBodyBytes) + " bytes";
        } else if (fetch->status == 0) {
            // No answer at all: refused, unreachable, timed out or blocked by the browser.
            request.isNetworkError = true;
            request.error = "no answer from the server";
        } else {
            request.isHttpError = fetch->status >= 400;
            if (request.isHttpError) {
                request.error = "HTTP status " + std::to_string(fetch->status);
            }
            if (fetch->data != nullptr) {
                // The data has no terminating zero, so the length must be given.
                request.text.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
            }
        }
        request.isDone = true;
        // Frees the body as well, so this must follow the copy into text.
        emscripten_fetch_close(fetch);
        return true;
    });
}

}  // namespace wr
