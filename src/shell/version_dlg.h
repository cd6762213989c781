#pragma once
// The "About" box of the settings menu: a picture, the device's version as it last reported it,
// the program's version code and a button that closes it.
#include <QDialog>
#include <QString>

#include <cstdint>

class CLinkStatic;
class CTransparentStatic;
class QLabel;
class QPushButton;

class CVersionDlg : public QDialog {
public:
    static constexpr int TemplateId = 269;
    enum ControlId {
        Picture = 2065,
        WebLink = 1895,
        Notice = 1894,
        HelpButton = 8802,
        SoftwareLine = 1875,
        DeviceLine = 1877,
        SpareLine = 1876,
        QuitButton = 1874,
    };
    static constexpr int PictureBitmap = 275;

    explicit CVersionDlg(QWidget* parent = nullptr);

    // The device's version text from the twelve bytes of its reply: at most eleven characters
    // (the twelfth byte counts as the end), blanks trimmed on both sides, only printable ASCII.
    static QString DeviceVersionText(const std::uint8_t* bytes12);
    // The program's version code for a model variant (1 firmware code, 2 PC code, else empty).
    static QString SoftwareVersionCode(int variant);

    QString DeviceLineText() const;
    QString SoftwareLineText() const;
    QPushButton* Quit() const { return quit_; }
    QPushButton* Help() const { return help_; }

private:
    void OnInitDialog();
    QLabel* picture_ = nullptr;
    CTransparentStatic* device_ = nullptr;
    CTransparentStatic* software_ = nullptr;
    QPushButton* help_ = nullptr;
    QPushButton* quit_ = nullptr;
};
