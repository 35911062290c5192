#pragma once
// A new, empty file that only its owner may read and write, for a file that gathers what the
// user keeps private (all the notes at once) outside the private data directory.

#include <string>

// Creates path with mode 0600 whatever the umask. False (errno telling why) when anything
// exists under the name or it cannot be created; nothing is changed then.
bool CreatePrivateFile(const std::string& path);
