/*
 * Writes the compare settings and import setting records in fixed field order, each led by its
 * version word, either to a given archive or to a file at a path.
 */
#include "mxgen/LumoSettingsWriter.h"

#include "platform/ArchiveWriter.h"

namespace mxgen {

using lumo::ArchiveWriter;

void WriteCompareSettings(ArchiveWriter& ar, const CompareSettingsOptions& options)
{
    ar.WriteInt32(options.version);
    ar.WriteByte(options.markSmall ? 1 : 0);
    ar.WriteInt32(options.smallLimit);
    ar.WriteUInt32(options.smallColor);
    ar.WriteByte(options.markLarge ? 1 : 0);
    ar.WriteInt32(options.largeLimit);
    ar.WriteUInt32(options.largeColor);
}

void WriteCompareSettingsFile(const std::string& path, const CompareSettingsOptions& options)
{
    ArchiveWriter ar(path);
    WriteCompareSettings(ar, options);
    ar.Close();
}

void WriteImportSetting(ArchiveWriter& ar, const ImportSettingOptions& options)
{
    ar.WriteInt32(options.version);
    for (int32_t word : options.words)
        ar.WriteInt32(word);
    ar.WriteStringArray(options.texts);
    const SourceDataFormatOptions& format = options.format;
    ar.WriteInt32(format.version);
    // From format version 202 the format record ends after its version word.
    if (format.version >= 202)
        return;
    for (int32_t word : format.words)
        ar.WriteInt32(word);
    // Version 199 writes the words and droppedWord; 200 writes the words, word4, word5 and flag;
    // 201 writes those plus word7 and the text.
    if (format.version < 200) {
        ar.WriteInt32(format.droppedWord);
    } else {
        ar.WriteInt32(format.word4);
        ar.WriteInt32(format.word5);
        ar.WriteByte(format.flag ? 1 : 0);
    }
    if (format.version > 200) {
        ar.WriteInt32(format.word7);
        ar.WriteString(format.text);
    }
}

void WriteImportSettingFile(const std::string& path, const ImportSettingOptions& options)
{
    ArchiveWriter ar(path);
    WriteImportSetting(ar, options);
    ar.Close();
}

}  // namespace mxgen
