#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/WebClient.h"
#include "platform/net/curl/CurlWebClient.h"

// The `tables` command for designers. `argv` holds the words after "tables":
//   check FILE [--form stage|config|localization]
//        a warning for each line with a comma inside double quotes, then the parsed rows (key,
//        then each column and its cell, control characters escaped), or with --form the
//        records the game would build; then every log line. A byte-order mark is skipped as
//        the game skips it.
//   pull [--service URL] [--key KEY] [--data DIR] [--retries N]
//        [--table stage|config|localization]
//        downloads the tables from the online sheet and saves them as the built-in copies
//        (DIR/Resources/Table/ID.csv; DIR defaults to ./assets)
// Returns the exit code: 0 when every line of the file was read or every table was saved, 1
// when the file could not be read, a line was rejected, or a download failed or held no usable
// table (the old file then stays), 2 for bad usage.
int RunTablesCommand(int argc, char** argv);
int RunTablesCommand(int argc, char** argv, std::ostream& out, std::ostream& err);
// The same with the web client `pull` uses made by `makeWeb` (the others: the network module's).
using WebClientMaker =
    std::function<std::unique_ptr<wr::WebClient>(const wr::CurlWebClient::Options& options)>;
int RunTablesCommand(int argc, char** argv, std::ostream& out, std::ostream& err,
                     const WebClientMaker& makeWeb);

// Shows every character of a cell: backslash, quote and control characters are escaped.
std::string EscapeCell(std::string_view cell);
