#include "presets/ui/encryption_pane.h"

#include <QPainter>

#include "model/shared_state.h"
#include "platform/gui/resources.h"
#include "presets/ui/locked_picture_text.h"
#include "presets/ui/preset_skin.h"

CEncryption::CEncryption(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Template 1134: 457 x 278 dialog units of System 10.
    resize(457 * 2, 278 * 2);
    // Creating the child dialog runs its initialisation: without it the picture has no art.
    OnInitDialog();
}

bool CEncryption::OnInitDialog()
{
    InstallPresetSkin();
    return true;
}

int CEncryption::PictureId() {
    const int language = LanguageFlag.load();
    return language == 0 ? EnglishPicture : language == 2 ? TraditionalPicture : ChinesePicture;
}

QString CEncryption::Message() { return LockedPictureText(LanguageFlag.load()).join(QLatin1Char('\n')); }

void CEncryption::paintEvent(QPaintEvent*)
{
    // The words of the picture for whoever cannot see it, in the language it is painted in.
    const QString message = Message();
    if (accessibleName() != message) setAccessibleName(message);
    QPainter p(this);
    const QImage picture = LoadBitmapResource(PictureId());
    // Unscaled at the top left; the rest of the area (none at the tab control's size) stays dark.
    p.fillRect(rect(), QColor(20, 22, 27));
    if (!picture.isNull()) p.drawImage(0, 0, picture);
}
