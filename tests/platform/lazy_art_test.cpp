// The program's art drawn at its first use: every picture the same, pixel for pixel, as when all
// of it is drawn at once; nothing drawn before something asks for it (a started program draws only
// what its window shows); one copy shared by everyone who asks; and let go once a dialog closes
// and nobody holds it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include <algorithm>
#include <map>
#include <vector>

#include "input/mix_layout.h"
#include "model/shared_state.h"
#include "platform/gui/resources.h"
#include "presets/ui/preset_skin.h"
#include "resources/skin.h"
#include "shell/main_frame.h"
#include "shell/version_dlg.h"
#include "support/ui/app_rig.h"
#include "support/ui/controls_support.h"
#include "support/ui/modal_support.h"

namespace {

struct Pictures {
    std::map<int, QImage> bitmaps, pngs;
};

// Registers all the program's art (the skin, the mixer's and the presets' own) from scratch.
void InstallAllArt(ArtDrawing drawing) {
    ClearResources();
    InstallSkin(drawing);
    SetArtDrawnAtRegistration(drawing == ArtDrawing::AllNow);
    InstallMixArt();
    InstallPresetSkin();
    SetArtDrawnAtRegistration(false);
}

// Every picture that has a painter, looked up in the order given.
Pictures LoadAll(bool descending) {
    Pictures out;
    for (auto [ids, table, load] : {std::tuple{BitmapPainterIds(), &out.bitmaps, &LoadBitmapResource},
                                    std::tuple{PngPainterIds(), &out.pngs, &LoadPngResource}}) {
        if (descending) std::reverse(ids.begin(), ids.end());
        for (int id : ids) (*table)[id] = load(id);
    }
    return out;
}

std::vector<int> Keys(const std::map<int, QImage>& m) {
    std::vector<int> keys;
    for (const auto& [id, image] : m) keys.push_back(id);
    return keys;
}

class LazyArt : public ::testing::Test, public WithControlsApp {
protected:
    void TearDown() override {
        LanguageFlag = 0;
        InstallAllArt(ArtDrawing::OnFirstUse);
    }
};

TEST_F(LazyArt, EveryPictureDrawnAtFirstUseIsTheOneDrawnAllAtOnce) {
    LanguageFlag = 0;
    InstallAllArt(ArtDrawing::AllNow);
    const Pictures eager = LoadAll(false);

    // Drawn later, in another order and while another language shows: a painter that leaned on
    // the order of drawing or on the language of the moment would show here.
    LanguageFlag = 1;
    InstallAllArt(ArtDrawing::OnFirstUse);
    EXPECT_EQ(DrawnArtBytes(), 0u) << "nothing is drawn before it is asked for";
    const Pictures lazy = LoadAll(true);

    ASSERT_EQ(Keys(lazy.bitmaps), Keys(eager.bitmaps));
    ASSERT_EQ(Keys(lazy.pngs), Keys(eager.pngs));
    EXPECT_GT(eager.bitmaps.size() + eager.pngs.size(), 700u);
    for (const auto& [kind, lazyTable, eagerTable] :
         {std::tuple{"bitmap", &lazy.bitmaps, &eager.bitmaps}, std::tuple{"png", &lazy.pngs, &eager.pngs}}) {
        for (const auto& [id, image] : *lazyTable) {
            ASSERT_FALSE(image.isNull()) << kind << " " << id;
            EXPECT_TRUE(image == eagerTable->at(id)) << kind << " " << id << " differs from the picture drawn at once";
        }
    }
}

TEST_F(LazyArt, APictureIsDrawnOnceAndSharedByEveryoneWhoAsks) {
    InstallAllArt(ArtDrawing::OnFirstUse);
    EXPECT_FALSE(IsArtDrawn(286));
    const QImage first = LoadBitmapResource(286), second = LoadBitmapResource(286);
    EXPECT_TRUE(IsArtDrawn(286));
    EXPECT_EQ(first.constBits(), second.constBits());
    EXPECT_EQ(DrawnArtBytes(), std::size_t(first.sizeInBytes()));
    // An id that shows another id's picture shares its pixels.
    EXPECT_EQ(LoadBitmapResource(620).constBits(), LoadBitmapResource(615).constBits());
    // A prepared copy is made once for every asker too.
    int made = 0;
    auto make = [&] {
        ++made;
        return first.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const QImage a = LoadDerivedArt(QStringLiteral("test/prepared"), make);
    const QImage b = LoadDerivedArt(QStringLiteral("test/prepared"), make);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(a.constBits(), b.constBits());
}

TEST_F(LazyArt, OnlyWhatNobodyHoldsIsLetGoAndComesBackTheSame) {
    InstallAllArt(ArtDrawing::OnFirstUse);
    QImage held = LoadBitmapResource(286);
    const QImage before = LoadBitmapResource(287).copy();  // a copy of its own: holds nothing
    QImage alias = LoadBitmapResource(620);                 // holds 615's pixels as well
    QImage prepared = LoadDerivedArt(QStringLiteral("test/keyed"), [] { return QImage(4, 4, QImage::Format_ARGB32); });
    const QImage mine(3, 3, QImage::Format_RGB32);
    RegisterBitmapResource(424200, mine);

    EXPECT_EQ(ReleaseUnusedArt(), std::size_t(before.sizeInBytes()));
    EXPECT_FALSE(IsArtDrawn(287));
    for (int id : {286, 615, 620}) EXPECT_TRUE(IsArtDrawn(id)) << id;
    EXPECT_TRUE(LoadBitmapResource(287) == before) << "drawn again, the same pixels";

    held = QImage();
    alias = QImage();
    prepared = QImage();
    ReleaseUnusedArt();
    for (int id : {286, 287, 615, 620}) EXPECT_FALSE(IsArtDrawn(id)) << id;
    EXPECT_EQ(DrawnArtBytes(), 0u);
    // A registered image is no drawn art: it stays for the run.
    EXPECT_EQ(LoadBitmapResource(424200).constBits(), mine.constBits());
}

TEST_F(LazyArt, UnknownIdsAndReplacedPaintersKeepTheirBehaviour) {
    InstallAllArt(ArtDrawing::OnFirstUse);
    EXPECT_TRUE(LoadBitmapResource(999999).isNull());
    EXPECT_TRUE(LoadPngResource(999999).isNull());
    EXPECT_FALSE(HasBitmapResource(999999));
    EXPECT_TRUE(HasBitmapResource(286)) << "answered without drawing";
    EXPECT_FALSE(IsArtDrawn(286));
    // The last registration of an id wins, image or painter.
    const QImage small(2, 2, QImage::Format_RGB32);
    RegisterBitmapResource(286, small);
    EXPECT_EQ(LoadBitmapResource(286).size(), QSize(2, 2));
    RegisterBitmapPainter(286, [] { return QImage(5, 5, QImage::Format_RGB32); });
    EXPECT_EQ(LoadBitmapResource(286).size(), QSize(5, 5));
}

TEST_F(LazyArt, TheArtOfAClosedDialogIsLetGo) {
    InstallAllArt(ArtDrawing::OnFirstUse);
    {
        CVersionDlg dialog(nullptr);
        EXPECT_TRUE(IsArtDrawn(CVersionDlg::PictureBitmap));
        WhenModalOpens([](QWidget* d) { SendKey(d, Qt::Key_Escape); });
        dialog.exec();
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(IsArtDrawn(CVersionDlg::PictureBitmap)) << "the picture of the closed dialog is kept";
}

TEST_F(LazyArt, AStartedProgramDrawsOnlyWhatItsWindowShows) {
    LanguageFlag = 0;
    InstallAllArt(ArtDrawing::AllNow);
    const std::size_t everything = [] {
        std::size_t bytes = 0;
        for (int id : BitmapPainterIds()) bytes += std::size_t(LoadBitmapResource(id).sizeInBytes());
        for (int id : PngPainterIds()) bytes += std::size_t(LoadPngResource(id).sizeInBytes());
        return bytes;
    }();
    ClearResources();

    AppRig rig;
    ASSERT_TRUE(rig.Start(0x409));
    QWidget* window = rig.View().window();
    window->show();
    (void)window->grab();
    QCoreApplication::processEvents();
    EXPECT_TRUE(IsArtDrawn(284)) << "the English main window's background";
    // Other languages' backgrounds, and dialogs and pages that nothing opened.
    for (int id : {285, 1346, 287, 1347, 788, 789, 523, 7030, 275, 993, 1348, 1269, 1271, 1173, 1174, 383, 389})
        EXPECT_FALSE(IsArtDrawn(id)) << id;
    EXPECT_LT(DrawnArtBytes() * 4, everything) << DrawnArtBytes() << " of " << everything << " bytes drawn";
    rig.Stop();
}

}  // namespace
