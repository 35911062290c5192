#pragma once
// The bytes of a file in the source tree's folder of these tests.

#include <string>

#include "support/temp_dir.h"

inline std::string ReadTestData(const std::string& name)
{
    return ReadBytes(std::string(TESSALY_SOURCE_DIR) + "/tests/logic_settings/" + name);
}
