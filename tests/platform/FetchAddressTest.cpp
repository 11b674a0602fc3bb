#include <gtest/gtest.h>

#include "platform/net/fetch/FetchAddress.h"

namespace wr {

namespace {

// The browser's client fetches what the desktop's does: https anywhere, plain http only to this
// machine and only when allowed; nothing that hides a host behind a user name.
TEST(FetchAddress, HttpsAnywhereHttpOnlyToLoopbackWhenAllowed) {
    struct Case {
        const char* url;
        bool allowLoopbackHttp;
        bool fetched;
    };
    const Case cases[] = {
        {"https://sheets.example.com/export?id=1", false, true},
        {"HTTPS://Sheets.Example.com/", false, true},
        {"https://[2001:db8::1]:8443/t", false, true},
        {"http://sheets.example.com/", false, false},
        {"http://sheets.example.com/", true, false},
        {"http://127.0.0.1:8000/table.csv", false, false},
        {"http://127.0.0.1:8000/table.csv", true, true},
        {"http://localhost/table.csv", true, true},
        {"http://[::1]:9/t", true, true},
        {"http://127.0.0.1.example.com/", true, false},
        {"http://127.0.0.1@evil.example.com/", true, false},
        {"https://user:pw@example.com/", false, false},
        {"ftp://example.com/t", true, false},
        {"file:///etc/passwd", true, false},
        {"javascript:alert(1)", true, false},
        {"/relative/path", true, false},
        {"https://", false, false},
        {"https://exa mple.com/", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        const std::string refusal = FetchAddress::Refusal(c.url, c.allowLoopbackHttp);
        EXPECT_EQ(refusal.empty(), c.fetched) << c.url << ": " << refusal;
    }
}

}  // namespace

}  // namespace wr
