#pragma once

#include <iosfwd>

// The `config` command for designers. `argv` holds the words after "config":
//   check FILE   the four settings that reading FILE gives, then every log line
//   write [--out FILE] [--version V] [--version-code C] [--market-url URL]
//         [--online true|false]
//         writes the app config file (default ./assets/Resources/Config.xml). Settings not
//         given keep the value the existing file holds, else the built-in default.
// Returns the exit code: 0 when the file was read or written, 1 when it could not be read, is
// not well-formed XML or has no Root element (the game would ignore it), or could not be
// written, 2 for bad usage.
int RunConfigCommand(int argc, char** argv);
int RunConfigCommand(int argc, char** argv, std::ostream& out, std::ostream& err);
