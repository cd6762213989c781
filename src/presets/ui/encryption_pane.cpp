#include "presets/ui/encryption_pane.h"

#include <QPainter>

#include "model/shared_state.h"
#include "platform/gui/resources.h"
#include "presets/ui/preset_skin.h"

CEncryption::CEncryption(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Template 1134: 457 x 278 dialog units of System 10.
    resize(457 * 2, 278 * 2);
}

bool CEncryption::OnInitDialog()
{
    InstallPresetSkin();
    return true;
}

int CEncryption::PictureId() { return LanguageFlag.load() != 0 ? ChinesePicture : EnglishPicture; }

void CEncryption::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QImage picture = LoadBitmapResource(PictureId());
    // Unscaled at the top left; the rest of the area (none at the tab control's size) stays dark.
    p.fillRect(rect(), QColor(20, 22, 27));
    if (!picture.isNull()) p.drawImage(0, 0, picture);
}
