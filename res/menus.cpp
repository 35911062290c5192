// The notification-area menu (131): one pop-up whose items the tray icon shows at the cursor.

#include <iterator>

#include "res/resources.h"

namespace {

constexpr MenuItemTemplate kTrayItems[] = {
    {32772, "固定(&F)"},
    {0, ""},
    {32773, "設定...(&S)"},
    {0, ""},
    {132, "終了(&C)"},
};

constexpr MenuTemplate kMenus[] = {
    {131, "ポップアップ", kTrayItems, std::size(kTrayItems)},
};

}  // namespace

const MenuTemplate* FindMenuTemplate(int id)
{
    for (const MenuTemplate& m : kMenus) {
        if (m.id == id)
            return &m;
    }
    return nullptr;
}
