#include "presets/ui/locked_picture_text.h"

// The names of the menu entries are the menus' own ("加载 电脑上场景文件", "恢复出厂设置"), so the
// user finds the way out where the picture points.
const LockedPictureLine LockedPictureLines[LockedPictureLineCount] = {
    {"数据已锁定", "數據已鎖定", "The data is locked"},
    {"解锁请加载未锁定的场景文件", "解鎖請加載未鎖定的場景文件", "To unlock it, load an unlocked preset file"},
    {"或恢复出厂设置", "或恢復出廠設置", "or restore the factory settings."},
};

QStringList LockedPictureText(int language) {
    QStringList lines;
    for (const LockedPictureLine& line : LockedPictureLines) {
        const char* text = language == 0 ? line.english : language == 2 ? line.traditional : line.simplified;
        lines << QString::fromUtf8(text);
    }
    return lines;
}
