/*
 * Splits an address by hand into scheme and host and returns the reason it may not be fetched, or
 * an empty string. Malformed input is refused before the scheme is judged, so even https needs a
 * non-empty host.
 */
#include "platform/net/fetch/FetchAddress.h"

#include <cctype>
#include <string_view>

namespace wr {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

std::string FetchAddress::Refusal(const std::string& url, bool allowLoopbackHttp) {
    const std::size_t colon = url.find("://");
    if (colon == std::string::npos || colon == 0) {
        return "not a valid web address";
    }
    const std::string scheme = Lower(std::string_view(url).substr(0, colon));
    const std::string_view rest = std::string_view(url).substr(colon + 3);
    const std::size_t hostEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, hostEnd);
    // Without this, "localhost:1@other" would be cut at the colon and pass as localhost, though
    // the browser would connect to other.
    if (authority.find('@') != std::string_view::npos) {
        return "addresses with a user name are not fetched";
    }
    // Browsers drop tabs and line breaks and read a backslash as a slash, so they could see
    // another host than this code does.
    for (char c : url) {
        if (static_cast<unsigned char>(c) <= ' ' || c == '\\') {
            return "not a valid web address";
        }
    }
    std::string_view host = authority;
    // A bracketed IPv6 host contains colons itself, so it is cut after the bracket: "[::1]:8080"
    // gives "[::1]", while "localhost:8080" gives "localhost".
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) {
            return "not a valid web address";
        }
        host = host.substr(0, close + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty()) {
        return "not a valid web address";
    }
    if (scheme == "https") {
        return {};
    }
    const std::string lowered = Lower(host);
    const bool loopback = lowered == "127.0.0.1" || lowered == "localhost" || lowered == "[::1]";
    if (scheme == "http" && allowLoopbackHttp && loopback) {
        return {};
    }
    return "only https addresses are fetched";
}

}  // namespace wr
