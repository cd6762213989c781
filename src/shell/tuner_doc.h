#pragma once
// The program's one document: it owns the parameter model the view binds to. Nothing loads or
// saves it through document commands; it also carries the four archive formats, each to and from
// a file, which no command of the program uses.
#include <QString>

#include "model/document_archives.h"
#include "model/ktv_data.h"


class CTunerDoc {
public:
    enum class Format { AllPresets, Preset, Mode, OutputMap };

    CKTV_Data& Model() { return model_; }

    // A new (and the only) document: no title.
    bool OnNewDocument();
    // The document's own contents are the model, which the device and the preset files carry.
    void Serialize(ModelArchive&) {}
    const QString& Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }

    // Writes the format to the file. The file is replaced only when every byte is written; a
    // store the format refuses writes nothing.
    ArchiveResult StoreFile(Format format, const QString& path);
    // Loads the format from the file. A file larger than the format is refused without being
    // read; any refusal leaves the program's data as it was.
    ArchiveResult LoadFile(Format format, const QString& path);

private:
    CKTV_Data model_;
    QString title_;
};

// The same file road for the model the caller holds (the view's commands hold the document's).
ArchiveResult StoreArchiveFile(CTunerDoc::Format format, CKTV_Data& model, const QString& path);
ArchiveResult LoadArchiveFile(CTunerDoc::Format format, CKTV_Data& model, const QString& path);
