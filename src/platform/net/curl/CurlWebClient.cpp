/*
 * Checks an address, hands it to libcurl as an easy handle on one shared multi handle, and later
 * copies the outcome into the WebRequest the caller already holds. Get refuses or queues; Poll
 * drives the multi handle, reads its finished messages and retires those transfers. Each Transfer
 * ties a curl handle to its request and body buffer. libcurl keeps raw pointers into it, so it
 * must outlive its easy handle.
 */
#include "platform/net/curl/CurlWebClient.h"

#include <curl/curl.h>

#include <mutex>
#include <vector>

namespace wr {

namespace {

// libcurl's global state belongs to the process, so several clients share one initialisation.
void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsLoopbackHost(const std::string& host) {
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
}

// The lower-case scheme and the host of an absolute address, or false.
bool SplitUrl(const std::string& url, std::string& scheme, std::string& host) {
    // libcurl's own parser is used so that the scheme and host checked here are read as the
    // transfer will read them.
    CURLU* parsed = curl_url();
    if (parsed == nullptr) {
        return false;
    }
    bool ok = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* part = nullptr;
    if (ok && curl_url_get(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) {
        scheme = part;
        curl_free(part);
    } else {
        ok = false;
    }
    part = nullptr;
    if (ok && curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
        host = part;
        curl_free(part);
    } else {
        ok = false;
    }
    // Reached on success and failure alike; the steps above clear ok instead of returning, so the
    // parsed handle is freed on each path.
    curl_url_cleanup(parsed);
    return ok;
}

}  // namespace

struct CurlWebClient::Impl {
    struct Transfer {
        // Not freed by the Transfer itself: whoever drops a Transfer must clean this handle up
        // first.
        CURL* easy = nullptr;
        std::shared_ptr<WebRequest> request;
        std::string body;
        size_t maxBody = 0;
        bool overflow = false;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // The limit itself is allowed. With a limit of 100 and 90 bytes held, a chunk of 10 is
        // appended and a chunk of 11 ends the transfer without being stored.
        if (transfer->body.size() + bytes > transfer->maxBody) {
            transfer->overflow = true;
            return 0;  // makes curl end the transfer with a write error
        }
        transfer->body.append(data, bytes);
        return bytes;
    }
};

CurlWebClient::CurlWebClient() : CurlWebClient(Options{}) {}

CurlWebClient::CurlWebClient(Options options) : options_(options), impl_(std::make_unique<Impl>()) {
    GlobalInitOnce();
    impl_->multi = curl_multi_init();
}

CurlWebClient::~CurlWebClient() {
    // Callers may still hold these requests, so each is finished as a failure; otherwise they
    // would wait for isDone forever. The easy handles leave the multi handle before it is cleaned
    // up.
    for (auto& transfer : impl_->transfers) {
        curl_multi_remove_handle(impl_->multi, transfer->easy);
        curl_easy_cleanup(transfer->easy);
        transfer->request->isNetworkError = true;
        transfer->request->error = "request abandoned: the web client was closed";
        transfer->request->isDone = true;
    }
    if (impl_->multi != nullptr) {
        curl_multi_cleanup(impl_->multi);
    }
}

std::shared_ptr<WebRequest> CurlWebClient::Get(const std::string& url) {
    auto request = std::make_shared<WebRequest>();
    request->url = url;
    auto refuse = [&](std::string why) {
        request->isNetworkError = true;
        request->error = std::move(why);
        request->isDone = true;
        return request;
    };

    std::string scheme;
    std::string host;
    if (!SplitUrl(url, scheme, host)) {
        return refuse("not a valid web address");
    }
    const bool loopbackHttp =
        options_.allowLoopbackHttp && scheme == "http" && IsLoopbackHost(host);
    if (scheme != "https" && !loopbackHttp) {
        return refuse("only https addresses are fetched");
    }
    if (impl_->multi == nullptr) {
        return refuse("web client could not start");
    }

    auto transfer = std::make_unique<Impl::Transfer>();
    transfer->request = request;
    transfer->maxBody = options_.maxBodyBytes;
    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        return refuse("web client could not start a transfer");
    }
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // The first address may use only the scheme that was just accepted.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, loopbackHttp ? "http" : "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // Redirects may lead only to https, even from a loopback http address, so the check made on
    // the first address can't be sidestepped by a later hop.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
    // Both values must be positive for the check to be on. With the defaults, a transfer that
    // stays under 256 bytes a second for 5 seconds is ended, well before the 30 second total.
    if (options_.lowSpeedBytesPerSecond > 0 && options_.lowSpeedSeconds > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, options_.lowSpeedBytesPerSecond);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, options_.lowSpeedSeconds);
    }
    // Ends a transfer early when the server announces a length over the limit; Write still counts
    // the bytes for servers that announce none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(options_.maxBodyBytes));
    // Keeps libcurl from using signals for its time-outs, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Loopback requests go straight to this machine even when the environment names a proxy.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "WhiskerRain");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    // Lets Poll get from a finished easy handle back to its Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    if (curl_multi_add_handle(impl_->multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        return refuse("web client could not queue the transfer");
    }
    // Moving the unique_ptr leaves the Transfer at the same address, so the pointers given to curl
    // above hold, also when the vector grows.
    impl_->transfers.push_back(std::move(transfer));
    return request;
}

void CurlWebClient::Poll() {
    // Also covers a multi handle that could not be made, since Get queues nothing without one.
    if (impl_->transfers.empty()) {
        return;
    }
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        // Handle and result are copied out now because the message is no longer valid once the
        // handle is removed below.
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        Impl::Transfer* transfer = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
        WebRequest& request = *transfer->request;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        request.responseCode = status;
        if (result == CURLE_OK) {
            request.isHttpError = status >= 400;
            if (request.isHttpError) {
                request.error = "HTTP status " + std::to_string(status);
            }
            // The body is kept for HTTP errors too: a 404 gives isHttpError and the server's error
            // page in text.
            request.text = std::move(transfer->body);
        } else {
            request.isNetworkError = true;
            // Tested first because curl reports an overflow stopped by Write merely as a write
            // error, which would hide the real cause.
            if (transfer->overflow || result == CURLE_FILESIZE_EXCEEDED) {
                request.error =
                    "response body larger than " + std::to_string(options_.maxBodyBytes) + " bytes";
            } else if (transfer->errorText[0] != '\0') {
                request.error = transfer->errorText;
            } else {
                request.error = curl_easy_strerror(result);
            }
        }
        request.isDone = true;
        curl_multi_remove_handle(impl_->multi, easy);
        curl_easy_cleanup(easy);
        // Comes last: curl's error buffer lies inside the Transfer, so the easy handle must be
        // gone before it is destroyed.
        std::erase_if(impl_->transfers, [&](const auto& t) { return t.get() == transfer; });
    }
}

size_t CurlWebClient::InFlight() const {
    return impl_->transfers.size();
}

}  // namespace wr
