#include "shell/tuner_doc.h"

#include <QFile>
#include <QSaveFile>

#include "model/model_archive.h"

namespace {
const char* MagicOf(CTunerDoc::Format format) {
    switch (format) {
    case CTunerDoc::Format::AllPresets: return ArchiveAllPresetsFile;
    case CTunerDoc::Format::Preset: return ArchivePresetFile;
    case CTunerDoc::Format::Mode: return ArchiveModeFile;
    case CTunerDoc::Format::OutputMap: return ArchiveOutputMapFile;
    }
    return ArchivePresetFile;
}

ArchiveResult Run(CTunerDoc::Format format, CKTV_Data& model, ModelArchive& archive) {
    switch (format) {
    case CTunerDoc::Format::AllPresets: return SerializeAllPresets(archive, model);
    case CTunerDoc::Format::Preset: return SerializePreset(archive, model);
    case CTunerDoc::Format::Mode: return SerializeMode(archive);
    case CTunerDoc::Format::OutputMap: return SerializeOutputMap(archive, model);
    }
    return ArchiveResult::WrongMagic;
}
}  // namespace

bool CTunerDoc::OnNewDocument() {
    title_.clear();
    return true;
}

ArchiveResult CTunerDoc::StoreFile(Format format, const QString& path) { return StoreArchiveFile(format, model_, path); }

ArchiveResult CTunerDoc::LoadFile(Format format, const QString& path) { return LoadArchiveFile(format, model_, path); }

ArchiveResult StoreArchiveFile(CTunerDoc::Format format, CKTV_Data& model, const QString& path) {
    ModelArchive archive;
    if (const ArchiveResult r = Run(format, model, archive); r != ArchiveResult::Done) return r;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return ArchiveResult::Unwritable;
    const auto& bytes = archive.Bytes();
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        file.cancelWriting();
        file.commit();
        return ArchiveResult::Unwritable;
    }
    return file.commit() ? ArchiveResult::Done : ArchiveResult::Unwritable;
}

ArchiveResult LoadArchiveFile(CTunerDoc::Format format, CKTV_Data& model, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return ArchiveResult::Unreadable;
    const auto whole = static_cast<qint64>(ArchiveFileSize(MagicOf(format)));
    // One byte past the format is enough to know the file is not one.
    if (file.size() > whole) return ArchiveResult::Oversized;
    const QByteArray data = file.read(whole + 1);
    if (file.error() != QFileDevice::NoError) return ArchiveResult::Unreadable;
    ModelArchive archive(std::vector<std::uint8_t>(data.begin(), data.end()));
    return Run(format, model, archive);
}
