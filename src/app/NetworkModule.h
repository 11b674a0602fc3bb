#pragma once

#include <memory>
#include <string>

#include "platform/net/WebClient.h"
#include "platform/net/curl/CurlWebClient.h"

// Which build a network module is of (see WR_WINDOW_MODULE_BUILD).
#define WR_NETWORK_MODULE_BUILD ("whisker-rain " WR_VERSION " network 1")

// The binary's side of the network module (whisker-rain-curl.so), the only part of the game
// that links libcurl and so the TLS and name-lookup libraries: the web client a run gets loads
// it at the first request. Without the module every request fails as a network error that says
// why, and the game carries on with its built-in tables.
class NetworkModule {
public:
    static constexpr const char* kFile = "whisker-rain-curl.so";
    static constexpr const char* kEntry = "wr_network_module";

    struct Api {
        const char* build;
        std::unique_ptr<wr::WebClient> (*makeClient)(const wr::CurlWebClient::Options& options);
    };

    // A client that loads the module and makes its libcurl client at the first request.
    static std::unique_ptr<wr::WebClient> MakeClient(
        const wr::CurlWebClient::Options& options = {});

    // The module's interface, or null with the reason.
    static const Api* Load(std::string& error);
};
