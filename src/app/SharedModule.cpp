/*
 * Finds a shared module near the running binary, opens it and hands out its interface once the
 * build text matches. Interface joins the steps: Candidates lists the paths, Entry tries them in
 * order until one yields the symbol, and the function found there is called for the interface
 * pointer. Failures come back as null, with the reasons gathered into one message.
 */
#include "app/SharedModule.h"

#include <dlfcn.h>

#include <cstring>
#include <system_error>

#include "app/AssetsFolder.h"

std::vector<std::filesystem::path> SharedModule::Candidates(const std::filesystem::path& binaryDir,
                                                            std::string_view file) {
    if (binaryDir.empty()) {
        return {};
    }
    // For /usr/bin this gives /usr/lib, so the second candidate lies in /usr/lib/whisker-rain.
    const std::filesystem::path lib = binaryDir.parent_path() / "lib";
    return {binaryDir / file, lib / "whisker-rain" / file, lib / "games" / "whisker-rain" / file};
}

void* SharedModule::Entry(const std::vector<std::filesystem::path>& candidates, const char* symbol,
                          std::string& error) {
    std::string tried;
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code missing;
        if (!std::filesystem::is_regular_file(candidate, missing)) {
            tried += (tried.empty() ? "" : ", ") + candidate.string() + " (no such file)";
            continue;
        }
        // Local: what the module defines stays its own; what it needs comes from the binary.
        void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* why = ::dlerror();
            tried += (tried.empty() ? "" : ", ") + candidate.string() + " (" +
                     (why != nullptr ? why : "it does not open") + ")";
            continue;
        }
        ::dlerror();
        void* entry = ::dlsym(handle, symbol);
        if (entry != nullptr) {
            // The handle is dropped without dlclose, so the module stays loaded and this address
            // stays valid.
            return entry;
        }
        tried += (tried.empty() ? "" : ", ") + candidate.string() + " (no " + symbol + " in it)";
    }
    error = tried.empty() ? "no place to look for it" : "tried " + tried;
    return nullptr;
}

const void* SharedModule::Interface(const char* what, const char* file, const char* entry,
                                    const char* build, std::string& error) {
    using EntryFunction = const void* (*)();
    void* address = Entry(Candidates(AssetsFolder::BinaryFolder(nullptr), file), entry, error);
    if (address == nullptr) {
        error = std::string(what) + " " + file + " did not load: " + error;
        return nullptr;
    }
    const void* api = reinterpret_cast<EntryFunction>(address)();
    // Only the leading text pointer is read before the check, because the rest of the layout can
    // be relied on only when both builds agree. The texts are compared by content, since the
    // module and the binary may each hold their own copy; a null interface is reported as "none".
    const char* theirs = api != nullptr ? *static_cast<const char* const*>(api) : nullptr;
    if (theirs == nullptr || std::strcmp(theirs, build) != 0) {
        error = std::string(what) + " " + file + " is of another build (" +
                (theirs != nullptr ? theirs : "none") + ", not " + build + ")";
        return nullptr;
    }
    return api;
}
