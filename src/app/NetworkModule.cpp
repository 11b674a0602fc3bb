/*
 * Puts off loading the network module: the client returned here holds a function that fetches the
 * module's interface and has it make the real client.
 */
#include "app/NetworkModule.h"

#include "app/SharedModule.h"
#include "platform/net/LazyWebClient.h"

const NetworkModule::Api* NetworkModule::Load(std::string& error) {
    return static_cast<const Api*>(SharedModule::Interface("the network module", kFile, kEntry,
                                                           WR_NETWORK_MODULE_BUILD, error));
}

std::unique_ptr<wr::WebClient> NetworkModule::MakeClient(
    const wr::CurlWebClient::Options& options) {
    // Options are captured by value because the function runs after this call returns.
    return std::make_unique<wr::LazyWebClient>(
        [options](std::string& error) -> std::unique_ptr<wr::WebClient> {
            const Api* api = Load(error);
            return api != nullptr ? api->makeClient(options) : nullptr;
        });
}
