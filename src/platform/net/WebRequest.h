#pragma once

#include <string>

namespace wr {

// One plain GET in flight. The client fills it while polling; game code only reads it.
class WebRequest {
public:
    std::string url;
    bool isDone = false;
    bool isNetworkError = false;  // transport failure: refused, time-out, over-size body
    bool isHttpError = false;     // the server answered with a status of 400 or more
    long responseCode = 0;
    std::string error;  // human-readable cause when either flag is set
    std::string text;   // the body, complete only when isDone
};

}  // namespace wr
