/*
 * Checks a web client that puts off making the real one until the first Get. The makers are
 * lambdas that count their calls, and EchoClient counts the polls that reach it. One test follows
 * a maker that succeeds; the other runs the ways of failing through the same checks, where only
 * the cause and the number of maker calls differ.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/CapturingLogSink.h"
#include "platform/net/LazyWebClient.h"

namespace wr {
namespace {

// A client that answers every address with its own text and counts its polls.
class EchoClient : public WebClient {
public:
    // Counts into the test's variable, because the client belongs to the LazyWebClient and the
    // test has no way to ask it. The variable must outlive the client.
    explicit EchoClient(int& polls) : polls_(polls) {}
    std::shared_ptr<WebRequest> Get(const std::string& url) override {
        auto request = std::make_shared<WebRequest>();
        request->url = url;
        request->isDone = true;
        request->text = "answer to " + url;
        return request;
    }
    void Poll() override { ++polls_; }

private:
    int& polls_;
};

TEST(LazyWebClient, MakesTheClientAtTheFirstRequestOnlyAndPassesEverythingOn) {
    int made = 0;
    int polls = 0;
    LazyWebClient web([&](std::string&) -> std::unique_ptr<WebClient> {
        ++made;
        return std::make_unique<EchoClient>(polls);
    });
    web.Poll();
    web.Poll();
    EXPECT_EQ(made, 0) << "polling alone, as every frame does, makes no client";
    EXPECT_FALSE(web.Tried());

    const auto first = web.Get("https://example.test/a");
    const auto second = web.Get("https://example.test/b");
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(web.Made());
    EXPECT_EQ(first->text, "answer to https://example.test/a");
    EXPECT_EQ(second->text, "answer to https://example.test/b");
    EXPECT_FALSE(first->isNetworkError);
    web.Poll();
    // Of the three polls only the last arrives: the first two came before there was a client to
    // pass them to.
    EXPECT_EQ(polls, 1);
}

// However the real client fails to come, each request ends at once as a network error that
// carries the cause; the cause is logged once, not once a request, and no second try is made.
TEST(LazyWebClient, AClientThatCannotBeMadeFailsEveryRequestWithTheCauseLoggedOnce) {
    struct Case {
        const char* name;
        LazyWebClient::Maker maker;
        const char* cause;
    };
    int made = 0;
    const std::vector<Case> cases = {
        {"the maker says why",
         [&](std::string& error) -> std::unique_ptr<WebClient> {
             ++made;
             error = "module.so is missing";
             return nullptr;
         },
         "no web client: module.so is missing"},
        {"the maker says nothing",
         [&](std::string&) -> std::unique_ptr<WebClient> {
             ++made;
             return nullptr;
         },
         "no web client: none was made"},
        {"there is no maker", nullptr, "no web client: none was made"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The makers share this counter by reference, so each case starts it again from zero.
        made = 0;
        // Made before the client, so that it already collects when the first request fails.
        CapturingLogSink log;
        LazyWebClient web(c.maker);
        for (const char* url : {"https://example.test/1", "https://example.test/2"}) {
            const auto request = web.Get(url);
            ASSERT_NE(request, nullptr);
            EXPECT_TRUE(request->isDone);
            EXPECT_TRUE(request->isNetworkError);
            EXPECT_FALSE(request->isHttpError);
            EXPECT_EQ(request->url, url);
            EXPECT_EQ(request->error, c.cause);
            EXPECT_TRUE(request->text.empty());
        }
        // Polling after the failed try must be harmless and must not call the maker again, which
        // the count below would show.
        web.Poll();
        // An empty maker converts to false, so that case expects no call; the others expect one
        // call for two requests.
        EXPECT_EQ(made, c.maker ? 1 : 0);
        EXPECT_TRUE(web.Tried());
        EXPECT_FALSE(web.Made());
        EXPECT_EQ(log.Count(LogLevel::Error, c.cause), 1);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

}  // namespace
}  // namespace wr
