/*
 * Keeps program-wide drawing objects in function-local statics: fonts cached by the address of
 * their description, one background brush, and one heap-allocated speaker-position menu that is
 * rebuilt from a menu resource in either language. CreateGuiObjects fills these once, creating the
 * fonts in table order. Later accessor calls return the same objects. LoadImageFromResource picks
 * the PNG or bitmap loader from a type string.
 */
#include "resources/gui_objects.h"

#include <QString>

#include <map>
#include <memory>

#include "platform/gui/gdi.h"
#include "platform/gui/resources.h"

namespace {
// Fonts are keyed by pointer, not content, so equal descriptions at different addresses get
// separate fonts. Returned references stay valid because std::map never moves its elements.
std::map<const FontDesc*, QFont>& Fonts() {
    static std::map<const FontDesc*, QFont> fonts;
    return fonts;
}

QMenu*& MenuObject() {
    static QMenu* menu = nullptr;
    return menu;
}

void AddEntries(QMenu* menu, const std::vector<MenuEntry>& entries, bool english) {
    for (const MenuEntry& e : entries) {
        const QString text = english ? e.text.english : e.text.chinese;
        if (!e.submenu.empty()) {
            // Entries with a submenu recurse into the child menu that addMenu creates.
            AddEntries(menu->addMenu(text), e.submenu, english);
        } else {
            QAction* action = menu->addAction(text);
            // The command id rides in the action's data, where the menu's handler can read it
            // back.
            action->setData(e.command);
        }
    }
}
}  // namespace

const QFont& UiFont(const FontDesc& desc) {
    auto& fonts = Fonts();
    auto it = fonts.find(&desc);
    if (it == fonts.end())
        it = fonts.emplace(&desc, MakeFont(QString::fromLatin1(desc.Face), desc.Height, desc.Weight)).first;
    return it->second;
}

const QBrush& BackgroundBrush() {
    static const QBrush brush(ToQColor(BackgroundBrushColour));
    return brush;
}

QMenu& SpeakerPositionMenu() {
    if (!MenuObject()) MenuObject() = new QMenu();  // lives for the whole run, like the others
    return *MenuObject();
}

void LoadSpeakerPositionMenu(bool english) {
    QMenu& menu = SpeakerPositionMenu();
    // Clearing first makes a reload replace the entries rather than append to them.
    menu.clear();
    AddEntries(&menu, LoadMenuResource(english ? SpeakerMenuEnglish : SpeakerMenuChinese).entries, english);
}

void CreateGuiObjects() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const FontDesc* desc : FontCreationOrder) UiFont(*desc);
    BackgroundBrush();
    LoadSpeakerPositionMenu(false);
}

int LoadImageFromResource(int id, const char* type, QImage& out) {
    // A null type becomes an empty string and so falls through to the bitmap loader; lower-casing
    // lets "PNG" match.
    const QString kind = QString::fromLatin1(type ? type : "").toLower();
    QImage image = kind == u"png" ? LoadPngResource(id) : LoadBitmapResource(id);
    // A resource that is missing or does not decode is a failure, not an empty success.
    if (image.isNull()) return 0;
    out = image;
    return 1;
}
