#pragma once
// Parts of the desk that need large libraries only some shows use (the sound system, OLA, MIDI)
// live in modules of their own, loaded the first time they are needed, so those libraries cost
// nothing at start-up. A module is looked for beside an installed program (<libdir>/corvela) and,
// in a checkout, in the build's modules folder; once loaded it stays for the rest of the run.

#include <string>

namespace corvela {

// The entry point `symbol` of the module `name` (a file name without ".so"); nullptr, with what
// went wrong for each place tried, when it cannot be loaded. Loading is tried once per module.
void* moduleEntry(const std::string& name, const char* symbol, std::string& failure);

} // namespace corvela
