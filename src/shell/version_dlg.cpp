/*
 * Builds the About box from a dialog template, creates its two custom static kinds through a
 * factory, then looks its controls up by id to set the picture, the default Quit button and the
 * texts. OnInitDialog, called last in the constructor, writes every caption in English or Chinese
 * according to LanguageFlag. The device line comes from the version bytes in SystemRows and the
 * software line from the code for ModelVariant.
 */
#include "shell/version_dlg.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "controls/link_static.h"
#include "controls/transparent_static.h"
#include "link/link_state.h"
#include "model/shared_state.h"
#include "model/system_rows.h"
#include "model/ui_text.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/dialog_results.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/resources.h"
#include "shell/view_state.h"

namespace {

const DialogTemplate& VersionTemplate()
{
    // The static lambda runs on the first call only, so every About box shares one template; its
    // sizes are in dialog units, 216 by 150.
    static const DialogTemplate t = [] {
        DialogTemplate d;
        d.id = CVersionDlg::TemplateId;
        d.dlu = QSize(216, 150);
        d.fontFace = QStringLiteral("Arial");
        d.fontPoints = 9;
        const QString label = QStringLiteral("CTransparentStatic");
        d.controls = {
            {CVersionDlg::Picture, QStringLiteral("STATIC"), QString(), QRect(0, 4, 216, 48), 0},
            {CVersionDlg::SoftwareLine, label, QString(), QRect(14, 58, 190, 10), 0},
            {CVersionDlg::DeviceLine, label, QString(), QRect(14, 72, 190, 10), 0},
            {CVersionDlg::SpareLine, label, QString(), QRect(14, 86, 190, 10), 0},
            {CVersionDlg::Notice, label, QStringLiteral("Keep the amplifier powered while its firmware is updated."),
             QRect(14, 100, 190, 10), 0},
            {CVersionDlg::WebLink, QStringLiteral("CLinkStatic"), QStringLiteral("https://www.example.com/voxa218k"),
             QRect(14, 113, 190, 10), 0},
            {CVersionDlg::HelpButton, QStringLiteral("BUTTON"), QStringLiteral("Help"), QRect(100, 130, 50, 14), 0},
            {CVersionDlg::QuitButton, QStringLiteral("BUTTON"), QStringLiteral("Quit"), QRect(156, 130, 50, 14), 1},
        };
        return d;
    }();
    return t;
}

// The Chinese literal passes through UiText before it becomes a QString.
QString Cn(const char* simplified) { return QString::fromStdString(UiText(simplified)); }

}  // namespace

CVersionDlg::CVersionDlg(QWidget* parent) : QDialog(parent)
{
    // Only the two custom kinds are made here; the factory returns null for any other kind.
    BuildDialog(this, VersionTemplate(), [](const DialogControl& c, QWidget* p) -> QWidget* {
        if (c.kind == u"CTransparentStatic") {
            auto* s = new CTransparentStatic(p);
            s->SetText(c.text);
            return s;
        }
        if (c.kind == u"CLinkStatic") {
            auto* s = new CLinkStatic(p);
            s->setText(c.text);
            return s;
        }
        return nullptr;
    });
    ApplyDialogLook(this, VersionTemplate().fontPoints);
    // The casts rely on each id having the kind the template gives it; Picture is a STATIC shown
    // as a QLabel.
    picture_ = static_cast<QLabel*>(GetDlgItem(this, Picture));
    software_ = static_cast<CTransparentStatic*>(GetDlgItem(this, SoftwareLine));
    device_ = static_cast<CTransparentStatic*>(GetDlgItem(this, DeviceLine));
    help_ = static_cast<QPushButton*>(GetDlgItem(this, HelpButton));
    quit_ = static_cast<QPushButton*>(GetDlgItem(this, QuitButton));
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setPixmap(QPixmap::fromImage(LoadBitmapResource(PictureBitmap)));
    quit_->setDefault(true);
    // Quit, the default button, ends the dialog with IDOK.
    connect(quit_, &QPushButton::clicked, this, [this] { done(IDOK); });
    // The "Help" button of this box does nothing.
    OnInitDialog();
}

QString CVersionDlg::DeviceVersionText(const std::uint8_t* bytes)
{
    QString text;
    // At most 11 bytes are read, and a zero ends the text early. Bytes outside 0x20..0x7E are
    // dropped, not replaced, so 'V', '1', 0x01, '.', '2', 0 gives "V1.2". The pointer must reach
    // eleven bytes unless a zero comes first.
    for (int i = 0; i < 11 && bytes[i] != 0; ++i)
        if (bytes[i] >= 0x20 && bytes[i] < 0x7F) text += QLatin1Char(static_cast<char>(bytes[i]));
    // Trimming strips blanks left around the kept characters, so " 2.0 " becomes "2.0".
    return text.trimmed();
}

QString CVersionDlg::SoftwareVersionCode(int variant)
{
    // Any variant other than 1 or 2 leaves the software line with only its label.
    if (variant == 1) return QString::fromLatin1(FirmwareVersionCode);
    if (variant == 2) return QString::fromLatin1(PcVersionCode);
    return QString();
}

void CVersionDlg::OnInitDialog()
{
    // Opening the box resets FirmwareMode to 0 before any text is set.
    FirmwareMode = 0;
    const bool chinese = LanguageFlag != 0;
    setWindowTitle(chinese ? Cn("关于") : QStringLiteral("About"));
    help_->setText(chinese ? Cn("帮助") : QStringLiteral("Help"));
    quit_->setText(chinese ? Cn("退出") : QStringLiteral("Quit"));
    device_->SetText((chinese ? Cn("设备版本 ") : QStringLiteral("Device version ")) +
                     DeviceVersionText(SystemRows.versionText));
    software_->SetText((chinese ? Cn("软件版本 ") : QStringLiteral("Software version ")) +
                       SoftwareVersionCode(ModelVariant.load()));
}

// Both accessors read back what OnInitDialog wrote.
QString CVersionDlg::DeviceLineText() const { return device_->text(); }
QString CVersionDlg::SoftwareLineText() const { return software_->text(); }
