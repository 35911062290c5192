// Strings of the program's resources in code page 932 (res/ keeps them as UTF-8).

#include "os/cp932.h"
#include "platform/resources.h"

bool LoadStringResource(int id, std::string& cp932)
{
    const char* utf8 = FindStringResource(id);
    if (!utf8)
        return false;
    std::string converted;
    if (!Utf8ToCp932(utf8, converted))
        return false;
    cp932 = std::move(converted);
    return true;
}
