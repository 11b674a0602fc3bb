/*
 * Runs CurlWebClient against a local HTTP server and checks how each outcome shows in the
 * WebRequest. Get hands back a shared request at once, and the transfer moves on only while the
 * test calls Poll, so most tests pump until isDone is set. Transport failures set isNetworkError
 * and leave the text empty, while an answer such as 404 sets isHttpError and keeps its body. Other
 * tests cover parallel requests, refused addresses and a client destroyed during a transfer.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/net/curl/CurlWebClient.h"
#include "support/LoopbackHttpServer.h"

namespace wr {

namespace {

using wrtest::LoopbackHttpServer;
using Mode = LoopbackHttpServer::Mode;
using namespace std::chrono_literals;

// Plain http is refused by default, so the loopback server can be reached only with
// allowLoopbackHttp. The body limit of 64 * 1024 = 65536 bytes is the figure the size cases and
// their error text depend on.
CurlWebClient::Options LoopbackOptions() {
    CurlWebClient::Options options;
    options.allowLoopbackHttp = true;
    options.connectTimeoutMs = 2000;
    options.totalTimeoutMs = 5000;
    options.maxBodyBytes = 64 * 1024;
    return options;
}

// Polls as the frame loop would, about once a frame, until the request is done.
void PumpUntilDone(CurlWebClient& client, const WebRequest& request,
                   std::chrono::milliseconds limit = 5s) {
    // A steady clock keeps the limit right if the system time changes. On running out the function
    // just returns, so callers check isDone themselves.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!request.isDone && std::chrono::steady_clock::now() < end) {
        client.Poll();
        std::this_thread::sleep_for(2ms);
    }
}

LoopbackHttpServer::Response ByPath(const std::string& target) {
    if (target == "/ok") {
        return {200, "a,b\nx\n1,2", Mode::Answer, ""};
    }
    if (target == "/missing") {
        return {404, "no such sheet", Mode::Answer, ""};
    }
    if (target == "/server-error") {
        return {500, "", Mode::Answer, ""};
    }
    if (target == "/stall") {
        return {200, "", Mode::Stall, ""};
    }
    if (target == "/close") {
        return {200, "", Mode::Close, ""};
    }
    if (target == "/truncate") {
        return {200, std::string(1000, 'x'), Mode::Truncate, ""};
    }
    // One byte over the limit, 65537 against 65536.
    if (target == "/big") {
        return {200, std::string(64 * 1024 + 1, 'x'), Mode::Answer, ""};
    }
    // A chunked body does not announce its total length, so the client has to notice the excess
    // while the bytes arrive.
    if (target == "/big-chunked") {
        return {200, std::string(200 * 1024, 'x'), Mode::Chunked, ""};
    }
    // Exactly at the limit, which must still succeed: the limit is inclusive.
    if (target == "/exact-chunked") {
        return {200, std::string(64 * 1024, 'y'), Mode::Chunked, ""};
    }
    return {404, "", Mode::Answer, ""};
}

TEST(CurlWebClient, OutcomesAgainstALoopbackServer) {
    // Declared before the clients so that it is destroyed after them and outlives their
    // connections.
    LoopbackHttpServer server(ByPath);
    CurlWebClient client(LoopbackOptions());
    CurlWebClient::Options impatient = LoopbackOptions();
    impatient.totalTimeoutMs = 400;
    // The stalled path gets a client that gives up after 400 ms. With the usual 5000 ms it would
    // use up the whole 5 s that PumpUntilDone waits, and the request might not be done in time.
    CurlWebClient quickTimeout(impatient);
    struct Case {
        const char* path;
        bool networkError;
        bool httpError;
        long status;
        std::string text;
        const char* errorFragment;
    };
    const Case cases[] = {
        {"/ok", false, false, 200, "a,b\nx\n1,2", ""},
        {"/missing", false, true, 404, "no such sheet", "404"},
        {"/server-error", false, true, 500, "", "500"},
        {"/stall", true, false, 0, "", "timed out after"},
        {"/close", true, false, 0, "", ""},
        {"/truncate", true, false, 200, "", ""},
        {"/big", true, false, 200, "", "larger than 65536 bytes"},
        {"/big-chunked", true, false, 200, "", "larger than 65536 bytes"},
        {"/exact-chunked", false, false, 200, std::string(64 * 1024, 'y'), ""},
    };
    for (const Case& c : cases) {
        CurlWebClient& used = std::string(c.path) == "/stall" ? quickTimeout : client;
        auto request = used.Get(server.BaseUrl() + c.path);
        // Even a fast answer is not seen before the first Poll, so callers can rely on a fresh,
        // accepted request being unfinished.
        EXPECT_FALSE(request->isDone) << c.path;
        PumpUntilDone(used, *request);
        ASSERT_TRUE(request->isDone) << c.path;
        EXPECT_EQ(request->isNetworkError, c.networkError) << c.path << ": " << request->error;
        EXPECT_EQ(request->isHttpError, c.httpError) << c.path;
        // Status and text from the table are compared only when the transfer worked. Otherwise the
        // text must be empty, so the part of a truncated body that did arrive is never handed on.
        if (!c.networkError) {
            EXPECT_EQ(request->responseCode, c.status) << c.path;
            EXPECT_EQ(request->text, c.text) << c.path;
        } else {
            EXPECT_TRUE(request->text.empty()) << c.path;
            EXPECT_FALSE(request->error.empty()) << c.path;
        }
        // An empty fragment is found in every string, so rows with "" make no demand on the
        // wording.
        EXPECT_NE(request->error.find(c.errorFragment), std::string::npos)
            << c.path << ": " << request->error;
    }
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST(CurlWebClient, RefusedConnectionIsATransportError) {
    wrtest::RefusingPort closed;
    CurlWebClient client(LoopbackOptions());
    auto request = client.Get(closed.BaseUrl() + "/ok");
    PumpUntilDone(client, *request);
    ASSERT_TRUE(request->isDone);
    EXPECT_TRUE(request->isNetworkError);
    EXPECT_FALSE(request->isHttpError);
    EXPECT_FALSE(request->error.empty());
}

TEST(CurlWebClient, RequestsProceedTogetherAndFinishInAnyOrder) {
    LoopbackHttpServer server([](const std::string& target) {
        // The last field names a gate: the answer waits until Open is called with the same string,
        // here the path itself.
        return LoopbackHttpServer::Response{200, target, Mode::Answer, target};
    });
    CurlWebClient::Options options = LoopbackOptions();
    options.totalTimeoutMs = 5000;
    CurlWebClient client(options);
    auto first = client.Get(server.BaseUrl() + "/first");
    auto second = client.Get(server.BaseUrl() + "/second");
    const auto end = std::chrono::steady_clock::now() + 5s;
    // Both requests must reach the server before either is answered. A client that ran them one
    // after the other would never send the second, and the size check below would fail.
    while (server.Targets().size() < 2 && std::chrono::steady_clock::now() < end) {
        client.Poll();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(server.Targets().size(), 2u);
    // Opened in reverse order, so the later request finishes while the earlier one is still
    // waiting.
    server.Open("/second");
    PumpUntilDone(client, *second);
    EXPECT_TRUE(second->isDone);
    EXPECT_FALSE(first->isDone);
    EXPECT_EQ(second->text, "/second");
    server.Open("/first");
    PumpUntilDone(client, *first);
    EXPECT_EQ(first->text, "/first");
}

TEST(CurlWebClient, RefusesAddressesItMustNotFetch) {
    CurlWebClient strict;  // plain http not allowed at all
    CurlWebClient loopbackOnly(LoopbackOptions());
    struct Case {
        CurlWebClient* client;
        const char* url;
    };
    const Case cases[] = {
        {&strict, "http://127.0.0.1:1/table"},
        {&loopbackOnly, "http://example.invalid/table"},
        {&loopbackOnly, "ftp://127.0.0.1/table"},
        {&loopbackOnly, "file:///etc/passwd"},
        {&loopbackOnly, "not a url"},
        {&loopbackOnly, ""},
    };
    for (const Case& c : cases) {
        // A refused address never becomes a transfer: the request comes back already done, without
        // a Poll, and nothing is in flight. The first row fails only because its client has the
        // default options.
        auto request = c.client->Get(c.url);
        EXPECT_TRUE(request->isDone) << c.url;
        EXPECT_TRUE(request->isNetworkError) << c.url;
        EXPECT_FALSE(request->error.empty()) << c.url;
        EXPECT_EQ(c.client->InFlight(), 0u) << c.url;
    }
}

TEST(CurlWebClient, ClosingTheClientEndsRequestsInFlight) {
    LoopbackHttpServer server(ByPath);
    std::shared_ptr<WebRequest> request;
    {
        CurlWebClient client(LoopbackOptions());
        request = client.Get(server.BaseUrl() + "/stall");
        client.Poll();
    }
    // The request outlives its client through the shared pointer. No Poll can finish it any more,
    // so the client's destructor must mark it done, or code waiting on isDone would wait for ever.
    EXPECT_TRUE(request->isDone);
    EXPECT_TRUE(request->isNetworkError);
}

}  // namespace

}  // namespace wr
