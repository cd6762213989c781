// Pictures of the skinned buttons, group boxes, statics, level lamp, hyperlink, password edit and
// splash window into control-gallery/, in their main states (and languages where they show text).
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

#include "controls/etched_group_box.h"
#include "controls/link_static.h"
#include "controls/mute_static.h"
#include "controls/password_edit.h"
#include "controls/s_lamp.h"
#include "controls/show_link.h"
#include "controls/skin_button.h"
#include "controls/splash_wnd.h"
#include "controls/state_button.h"
#include "controls/static_text_flags.h"
#include "controls/transparent_static.h"
#include "gallery/gallery.h"
#include "gallery/page_kit.h"
#include "model/shared_state.h"
#include "model/ui_text.h"
#include "platform/gui/gdi.h"
#include "platform/gui/resources.h"
#include "platform/gui/timers.h"
#include "resources/gui_objects.h"
#include "resources/skin.h"
#include "support/ui/controls_support.h"

namespace {

// Sends a move with no button held; the pages use it to put a control into its hover state.
void Move(QWidget* w, QPoint at) { SendMouse(w, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }

// A round face and its mask for a shaped skin button (the program's two skin buttons have none).
void RegisterRoundSkin() {
    // The four faces get IDs 890001 to 890004, and skinned passes them to SetSkin in that order;
    // each is 48x28, the size of the button below.
    const QColor faces[] = {QColor(48, 53, 64), QColor(0, 120, 180), QColor(0, 170, 246), QColor(90, 94, 104)};
    for (int i = 0; i < 4; ++i) {
        QImage face(48, 28, QImage::Format_RGB32);
        face.fill(faces[i]);
        QPainter p(&face);
        p.setPen(QColor(222, 226, 234));
        p.drawRoundedRect(QRectF(2.5, 2.5, 43, 23), 11, 11);
        p.end();
        RegisterBitmapResource(890001 + i, face);
    }
    // The mask is white with a black rounded rectangle, registered as 890010, the sixth argument
    // of the SetSkin call in skinned.
    QImage mask(48, 28, QImage::Format_RGB32);
    mask.fill(Qt::white);
    QPainter m(&mask);
    m.setBrush(Qt::black);
    m.setPen(Qt::NoPen);
    m.drawRoundedRect(QRectF(1, 1, 46, 26), 12, 12);
    m.end();
    RegisterBitmapResource(890010, mask);
}

}  // namespace

GALLERY_PAGE("control-gallery", SkinButtons) {
    PrepareControlPage(0);
    RegisterRoundSkin();
    auto ground = Ground(QSize(70, 40));
    std::vector<SheetRow> rows;
    // Each shot builds a fresh button on the shared ground and lets setUp put it into one state.
    // It then grabs the ground with the button drawn on it; the button is destroyed when the
    // lambda returns, leaving the ground empty for the next shot.
    auto shot = [&](const QString& caption, auto&& setUp) {
        CSkinButton button(ground.get());
        button.setGeometry(10, 6, 48, 28);
        setUp(button);
        rows.push_back({caption, {ground->grab().toImage()}});
    };
    shot("caption view: no skin", [](CSkinButton&) {});
    shot("no skin, disabled, caption", [](CSkinButton& b) {
        b.setText("OK");
        b.setEnabled(false);
    });
    // skinned is shared by the four shaped-skin shots, so they differ only in what each does to
    // the button afterwards.
    auto skinned = [](CSkinButton& b) {
        b.setText("Go");
        b.SetTextColor(ColorValue(222, 226, 234));
        b.SetSkin(890001, 890002, 890003, 890004, 0, 890010, 1, 0, 0);
    };
    shot("shaped skin, normal", skinned);
    shot("shaped skin, hover", [&](CSkinButton& b) {
        skinned(b);
        // (20, 14) lies inside the rounded face, near the middle of the 48x28 button.
        Move(&b, QPoint(20, 14));
    });
    shot("shaped skin, pushed", [&](CSkinButton& b) {
        skinned(b);
        // Only the press is sent, with no release, so the button is grabbed while held down.
        SendMouse(&b, QEvent::MouseButtonPress, QPoint(20, 14), Qt::LeftButton, Qt::LeftButton);
    });
    shot("shaped skin, disabled", [&](CSkinButton& b) {
        skinned(b);
        b.setEnabled(false);
    });
    shot("bordered, check box checked", [](CSkinButton& b) {
        b.SetButtonStyle(0x3);
        b.SetSkin(SkinId::ComboNormal, SkinId::ComboHover, SkinId::ComboHover, 0, 0, 0, 1, 1, 0);
        b.setText("On");
        b.SetCheck(true);
    });
    shot("tiled", [](CSkinButton& b) { b.SetSkin(SkinId::GainThumb, 0, 0, 0, 0, 0, 2, 0, 0); });
    page.Save("skin_buttons", Sheet(rows));
}

GALLERY_PAGE("control-gallery", StateButtons) {
    PrepareControlPage(0);
    auto ground = Ground(QSize(60, 36));
    std::vector<SheetRow> rows;
    // Each check state gives one row of three pictures: untouched, after a move, and after a move
    // followed by a press with no release.
    for (bool checked : {true, false}) {
        SheetRow row{checked ? QStringLiteral("checked: normal, hover, pressed") : QStringLiteral("unchecked: normal, hover, pressed"),
                     {}};
        for (int state = 0; state < 3; ++state) {
            // The checked bitmaps come from channel 2's ID set and the unchecked ones from channel
            // 5's, with on.checked passed twice.
            const ChannelButtonIds on = ChannelLineButtonIds(2), off = ChannelLineButtonIds(5);
            CStateButton button(ground.get());
            button.move(10, 7);
            button.SetBitmaps(unsigned(on.checked), unsigned(on.hover), unsigned(on.checked), unsigned(off.normal),
                              unsigned(off.hover), unsigned(off.checked));
            button.SetCheck(checked);
            // The pressed picture keeps the move before the press, so state 2 is hover plus press.
            if (state >= 1) Move(&button, QPoint(4, 4));
            if (state == 2) SendMouse(&button, QEvent::MouseButtonPress, QPoint(4, 4), Qt::LeftButton, Qt::LeftButton);
            row.pictures.push_back(ground->grab().toImage());
        }
        rows.push_back(std::move(row));
    }
    page.Save("state_buttons", Sheet(rows));
}

GALLERY_PAGE("control-gallery", GroupBoxes) {
    const char* files[] = {"group_boxes_en", "group_boxes_zh_cn", "group_boxes_zh_tw"};
    for (int language = 0; language < 3; ++language) {
        PrepareControlPage(language);
        auto ground = Ground(QSize(260, 90), QColor(236, 238, 242));
        std::vector<SheetRow> rows;
        // Only language 0 gets the English caption, and languages 1 and 2 both go through UiText
        // with the same Chinese text, while PrepareControlPage still receives each language.
        const QString caption = language == 0 ? QStringLiteral("CH1  Limiter &&Compression")
                                              : QString::fromStdString(UiText("固件升级 && 设置"));
        struct Look {
            const char* name;
            int style, alignment;
            bool enabled;
        } looks[] = {{"etched, left", CEtchedGroupBox::StyleEtched, CEtchedGroupBox::AlignLeft, true},
                     {"flat, centred", CEtchedGroupBox::StyleFlat, CEtchedGroupBox::AlignCentre, true},
                     {"double, right", CEtchedGroupBox::StyleDouble, CEtchedGroupBox::AlignRight, true},
                     {"etched, disabled", CEtchedGroupBox::StyleEtched, CEtchedGroupBox::AlignLeft, false}};
        // Each look gets a fresh box on the same ground, grabbed while the box exists; the box is
        // destroyed before the next look is drawn.
        for (const Look& l : looks) {
            CEtchedGroupBox box(ground.get());
            box.setGeometry(8, 8, 244, 74);
            box.SetText(caption, false);
            box.SetLineStyle(l.style);
            box.SetAlignment(l.alignment);
            box.setEnabled(l.enabled);
            rows.push_back({QString::fromLatin1(l.name), {ground->grab().toImage()}});
        }
        page.Save(QString::fromLatin1(files[language]), Sheet(rows));
    }
    LanguageFlag = 0;
}

GALLERY_PAGE("control-gallery", SmallStatics) {
    // Only languages 0 and 1 are drawn here, so this page writes two files.
    const char* files[] = {"small_statics_en", "small_statics_zh_cn"};
    for (int language : {0, 1}) {
        PrepareControlPage(language);
        std::vector<SheetRow> rows;
        {
            auto ground = Ground(QSize(200, 44));
            struct Style {
                const char* name;
                unsigned style;
            } styles[] = {{"label, word wrap", 0},
                          {"label, centred line", SS_CENTER | SS_CENTERIMAGE},
                          {"label, ellipsis", SS_ENDELLIPSIS}};
            // The same long sentence is set in three styles: 0 wraps, SS_CENTER | SS_CENTERIMAGE
            // centres a single line, and SS_ENDELLIPSIS cuts the line with an ellipsis.
            for (const Style& s : styles) {
                CTransparentStatic label(ground.get());
                label.setGeometry(6, 4, 188, 36);
                label.setFont(UiFont(FontArial14Alt));
                label.SetTextColor(ColorValue(222, 226, 234));
                label.SetStaticStyle(s.style);
                label.SetText(language ? QString::fromUtf8("左右声道联调时，右声道的参数跟随左声道变化")
                                       : QStringLiteral("When left and right are linked, the right channel follows"));
                rows.push_back({QString::fromLatin1(s.name), {ground->grab().toImage()}});
            }
        }
        {
            // The first picture is taken before StartBlink. The next two come after StartBlink and
            // after advancing the stepped clock by one BlinkTimerMs, the two blink pictures of the
            // row.
            SteppedTimerClock clock;
            CShow_Link link;
            link.resize(180, 22);
            link.setFont(UiFont(FontArial14Alt));
            link.SetText(QString::fromUtf8(language ? NotConnectedTextCn : NotConnectedTextEn));
            SheetRow row{QStringLiteral("link state: steady, blink A, blink B"), {link.grab().toImage()}};
            link.StartBlink();
            row.pictures.push_back(link.grab().toImage());
            clock.Advance(CShow_Link::BlinkTimerMs);
            row.pictures.push_back(link.grab().toImage());
            rows.push_back(std::move(row));
        }
        {
            // The indicator is grabbed once as constructed and once after SetState(0), in the
            // order the row caption names.
            CMuteStatic mute;
            mute.resize(60, 24);
            SheetRow row{QStringLiteral("mute indicator: on, off"), {mute.grab().toImage()}};
            mute.SetState(0);
            row.pictures.push_back(mute.grab().toImage());
            rows.push_back(std::move(row));
        }
        {
            auto window = Ground(QSize(220, 28));
            CLinkStatic link(window.get());
            link.setGeometry(4, 2, 212, 24);
            link.setFont(UiFont(FontArial14Alt));
            link.SetStaticStyle(SS_CENTER | SS_CENTERIMAGE);
            link.setText(QStringLiteral("https://www.example.com/"));
            SheetRow row{QStringLiteral("hyperlink: normal, hover"), {window->grab().toImage()}};
            // The hover picture follows a single move to (10, 10) over the link, and CancelHover
            // undoes that hover before link is destroyed.
            Move(&link, QPoint(10, 10));
            row.pictures.push_back(window->grab().toImage());
            link.CancelHover();
            rows.push_back(std::move(row));
        }
        {
            CPassWordEdit password;
            password.resize(140, 22);
            // Both edits hold the same text, one with password echo and one without, so the row
            // shows them side by side.
            password.setEchoMode(QLineEdit::Password);
            password.setText("abc123");
            CPassWordEdit plain;
            plain.resize(140, 22);
            plain.setText("abc123");
            rows.push_back({QStringLiteral("password edit"), {password.grab().toImage(), plain.grab().toImage()}});
        }
        page.Save(QString::fromLatin1(files[language]), Sheet(rows));
    }
    LanguageFlag = 0;
}

GALLERY_PAGE("control-gallery", LevelLamps) {
    PrepareControlPage(0);
    std::vector<SheetRow> rows;
    struct Status {
        const char* name;
        std::uint32_t status;
    } statuses[] = {{"new lamp (all lit)", 0xFFFFFFFF}, {"level 5", 0x05}, {"level 9 and all flags", 0x79},
                    {"level 2, flag 0x10", 0x12},        {"reset (dark)", 0}};
    // 0xFFFFFFFF makes neither call, so the lamp is drawn as InitLayout leaves it; 0 calls Reset,
    // and any other value goes to SetLevel unchanged.
    for (const Status& s : statuses) {
        CSLamp lamp;
        lamp.resize(130, 12);
        lamp.InitLayout();
        if (s.status == 0) lamp.Reset();
        else if (s.status != 0xFFFFFFFF) lamp.SetLevel(s.status);
        rows.push_back({QString::fromLatin1(s.name), {lamp.grab().toImage()}});
    }
    page.Save("level_lamps", Sheet(rows));
}

GALLERY_PAGE("control-gallery", SplashWindow) {
    PrepareControlPage(0);
    // The splash takes its bitmap from a file, so one is drawn and saved into a temporary folder
    // that is removed when dir goes out of scope.
    QTemporaryDir dir;
    if (!page.Check(dir.isValid(), "temporary folder")) return;
    QImage picture(240, 120, QImage::Format_RGB32);
    picture.fill(QColor(30, 33, 40));
    QPainter p(&picture);
    p.setPen(QColor(0, 170, 246));
    p.setFont(MakeFont(QStringLiteral("Arial"), 28, 700));
    p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("VOXA218K"));
    p.end();
    const QString file = dir.filePath(QStringLiteral("splash.bmp"));
    // If the bitmap cannot be written, the page stops here, since the splash has no file to show.
    if (!page.Check(picture.save(file), "splash bitmap written")) return;
    // The splash is enabled only for this page, and it is hidden and disabled again at the end.
    CSplashWnd::EnableSplashScreen(true);
    SteppedTimerClock clock;
    // Current() is grabbed only when ShowSplashScreen answers true, so a failed show never reaches
    // it.
    if (page.Check(CSplashWnd::ShowSplashScreen(3000, file), "splash shown"))
        page.Save("splash_window", CSplashWnd::Current()->grab().toImage());
    CSplashWnd::HideSplashScreen();
    CSplashWnd::EnableSplashScreen(false);
}
