/*
 * Saves and loads the document's model as one of four archive formats. A format selects both its
 * magic, which sets the largest file accepted, and its serializer. The same serializer runs in
 * both directions over a ModelArchive.
 */
#include "shell/tuner_doc.h"

#include "model/model_archive.h"
#include "files/file_bytes.h"

namespace {
const char* MagicOf(CTunerDoc::Format format) {
    switch (format) {
    case CTunerDoc::Format::AllPresets: return ArchiveAllPresetsFile;
    case CTunerDoc::Format::Preset: return ArchivePresetFile;
    case CTunerDoc::Format::Mode: return ArchiveModeFile;
    case CTunerDoc::Format::OutputMap: return ArchiveOutputMapFile;
    }
    // Reached only for a value outside the enum.
    return ArchivePresetFile;
}

ArchiveResult Run(CTunerDoc::Format format, CKTV_Data& model, ModelArchive& archive) {
    switch (format) {
    case CTunerDoc::Format::AllPresets: return SerializeAllPresets(archive, model);
    case CTunerDoc::Format::Preset: return SerializePreset(archive, model);
    // The mode format does not touch the model.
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
    // The whole archive is built in memory first, so a failed serialization returns before the
    // file is opened.
    if (const ArchiveResult r = Run(format, model, archive); r != ArchiveResult::Done) return r;
    const auto& bytes = archive.Bytes();
    return WriteFileReplacing(path.toStdString(), bytes.data(), bytes.size()) ? ArchiveResult::Done : ArchiveResult::Unwritable;
}

ArchiveResult LoadArchiveFile(CTunerDoc::Format format, CKTV_Data& model, const QString& path) {
    // A file longer than its format is not one: it is refused before it is read.
    std::vector<std::uint8_t> bytes;
    FileReadError error = FileReadError::None;
    // The limit is the format's full archive size. Too large becomes Oversized, and any other read
    // failure becomes Unreadable.
    if (!ReadWholeFile(path.toStdString(), bytes, ArchiveFileSize(MagicOf(format)), error))
        return error == FileReadError::TooLarge ? ArchiveResult::Oversized : ArchiveResult::Unreadable;
    ModelArchive archive(std::move(bytes));
    return Run(format, model, archive);
}
