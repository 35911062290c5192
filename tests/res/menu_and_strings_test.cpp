// The tray menu and the string table, whose texts the program shows as they are stored here.

#include <gtest/gtest.h>

#include <string>

#include "platform/resources.h"

namespace {

// Looks up menu 131 and string 101 by number and compares their texts byte for byte as UTF-8, with
// the accelerator marks included. A separator is an item with command 0 and an empty text.
// Neighbouring numbers must give null.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

TEST(TrayMenu, OffersFixSettingsAndExitBetweenSeparators)
{
    const MenuTemplate* menu = FindMenuTemplate(131);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(std::string(menu->popupText), U8(u8"ポップアップ"));
    const struct {
        int command;
        const char8_t* text;
    } expected[] = {
        {32772, u8"固定(&F)"}, {0, u8""}, {32773, u8"設定...(&S)"}, {0, u8""}, {132, u8"終了(&C)"},
    };
    // Must stop the test on a mismatch, because the loop runs to itemCount and indexes expected
    // with it.
    ASSERT_EQ(menu->itemCount, std::size(expected));
    for (std::size_t i = 0; i < menu->itemCount; ++i) {
        EXPECT_EQ(menu->items[i].command, expected[i].command) << i;
        EXPECT_EQ(std::string(menu->items[i].text), U8(expected[i].text)) << i;
    }
    EXPECT_EQ(FindMenuTemplate(130), nullptr);
}

TEST(StringTable, HoldsTheAboutItemAndNothingElse)
{
    ASSERT_NE(FindStringResource(101), nullptr);
    EXPECT_EQ(std::string(FindStringResource(101)), U8(u8"バージョン情報 Tessaly(&A)..."));
    for (int id : {0, 100, 102})
        EXPECT_EQ(FindStringResource(id), nullptr) << id;
}

}  // namespace
