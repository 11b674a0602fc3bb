#pragma once

#include <sys/types.h>
#include <string>

namespace wr {

// A virtual X display of its own for one test: Xvfb picks a free display number and reports
// it (so tests running side by side never share one), DISPLAY points at it while the object
// lives, and the server is stopped afterwards.
class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool Ok() const { return !name_.empty(); }
    const std::string& Name() const { return name_; }  // ":N"
    const std::string& Error() const { return error_; }

private:
    pid_t pid_ = -1;
    std::string name_;
    std::string error_;
    std::string previous_;
    bool hadPrevious_ = false;
};

}  // namespace wr
