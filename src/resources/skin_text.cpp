// The string table and the menus: the speaker-position popup (Chinese 106, English 107, commands
// 4100 + position code) and the output tile's link-group popup (962).
#include "platform/gui/resources.h"
#include "resources/skin.h"

namespace {
// The command id is 4100 plus the position code, so code 7 becomes 4107. The text pair holds the
// Chinese text first and the English second.
MenuEntry Item(int code, const char* en, const char* cn) {
    return {4100 + code, {QString::fromUtf8(cn), QString::fromUtf8(en)}, {}};
}

// A submenu entry has id 0 and carries its items as children.
MenuEntry Sub(const char* en, const char* cn, std::vector<MenuEntry> items) {
    return {0, {QString::fromUtf8(cn), QString::fromUtf8(en)}, std::move(items)};
}

// Each front side takes six consecutive codes: the left side 1..6 and the right side 7..12.
std::vector<MenuEntry> FrontSide(int first) {
    return {Item(first, "Tweeter", "高频"), Item(first + 1, "Midrange", "中频"),
            Item(first + 2, "Woofer", "低频"), Item(first + 3, "Midrange Tweeter", "中高频"),
            Item(first + 4, "Midrange Woofer", "中低频"), Item(first + 5, "Full", "全频")};
}

// Each rear side takes three codes: the left side 13..15 and the right side 16..18.
std::vector<MenuEntry> RearSide(int first) {
    return {Item(first, "Tweeter", "高频"), Item(first + 1, "Woofer", "低频"), Item(first + 2, "Full", "全频")};
}

MenuResource SpeakerMenu() {
    MenuResource menu;
    menu.entries = {
        Item(0, "NULL", "空"),
        Sub("Front", "前置", {Sub("Left", "左", FrontSide(1)), Sub("Right", "右", FrontSide(7))}),
        Sub("Rear", "后置", {Sub("Left", "左", RearSide(13)), Sub("Right", "右", RearSide(16))}),
        Sub("Center", "中置", {Item(19, "Tweeter", "高频"), Item(20, "Woofer", "低频"), Item(21, "Full", "全频")}),
        Sub("Subwoofer", "超低",
            {Item(22, "L-Subwoofer", "左超低"), Item(23, "R-Subwoofer", "右超低"), Item(24, "Subwoofer", "超低")}),
    };
    return menu;
}

MenuResource LinkGroupMenu() {
    // The resource holds Chinese texts; the English ones are ours.
    auto entry = [](int id, const char* cn, const char* en) {
        return MenuEntry{id, {QString::fromUtf8(cn), QString::fromUtf8(en)}, {}};
    };
    MenuResource menu;
    // A single top-level entry with id 0 holds the four link-group commands 32771..32774 as its
    // children.
    menu.entries = {MenuEntry{0, {QStringLiteral("popup"), QStringLiteral("popup")},
                              {entry(32771, "生成新联调组", "New Link Group"),
                               entry(32772, "加入已有联调组", "Join Link Group"),
                               entry(32773, "退出联调组", "Leave Link Group"),
                               entry(32774, "撤销联调组", "Dissolve Link Group")}}};
    return menu;
}
}  // namespace

void InstallTextResources() {
    const StringPair load{QString::fromUtf8("加载 机器预置场景(&E)"), QStringLiteral("Load Machine Preset(&E)")};
    const StringPair save{QString::fromUtf8("另存为 机器预置场景(&I)"), QStringLiteral("Save As Machine Preset(&I)")};
    // The same load and save pair is registered twice, under 6100/6101 and under 6120/6121.
    RegisterStringResource(6100, load);
    RegisterStringResource(6101, save);
    RegisterStringResource(6120, load);
    RegisterStringResource(6121, save);
    // Both language ids get the same menu, since each entry already carries both texts.
    RegisterMenuResource(SkinId::SpeakerMenuChinese, SpeakerMenu());
    RegisterMenuResource(SkinId::SpeakerMenuEnglish, SpeakerMenu());
    RegisterMenuResource(SkinId::LinkGroupMenu, LinkGroupMenu());
}
