#pragma once
// Inside platform/ (and its tests): the rules by which the font chooser writes its choice back
// into a logical-font record.

#include <string_view>

#include "os/win_types.h"

// Stores a face name given in UTF-8 as code page 932, cut to the 31 bytes the record holds
// without splitting a double-byte character, and zero-fills the rest. False, and the record
// unchanged, when code page 932 cannot hold the name or it is empty.
bool StoreFaceName(LOGFONTA& logFont, std::string_view faceUtf8);
