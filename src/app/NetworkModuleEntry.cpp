#include "app/NetworkModule.h"
#include "platform/net/curl/CurlWebClient.h"

namespace {

std::unique_ptr<wr::WebClient> MakeCurlClient(const wr::CurlWebClient::Options& options) {
    return std::make_unique<wr::CurlWebClient>(options);
}

}  // namespace

// The network module's one entry; the binary finds it by name and calls it as what it is, a
// function that returns an untyped pointer.
extern "C" const void* wr_network_module() {
    static const NetworkModule::Api api{WR_NETWORK_MODULE_BUILD, &MakeCurlClient};
    return &api;
}
