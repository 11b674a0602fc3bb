#pragma once

#include <iosfwd>

#include "platform/storage/PreferenceStore.h"

// The `prefs` command for designers and testers. `argv` holds the words after "prefs":
//   list                  every key with its kind and value, one a line
//   get KEY               the value alone; nothing for a missing key
//   set KEY VALUE         an integer when VALUE is a decimal 32-bit integer, a text otherwise
//   set-text KEY VALUE    always a text
// Returns the exit code: 0 done, 1 the store cannot be used (its Problem(), printed to `err`)
// or the change could not be saved, 2 bad usage (usage printed to `err`).
int RunPrefsCommand(wr::PreferenceStore& store, int argc, char** argv);
int RunPrefsCommand(wr::PreferenceStore& store, int argc, char** argv, std::ostream& out,
                    std::ostream& err);
