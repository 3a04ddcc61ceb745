#include "common/CompoundFile.h"

#include "common/FileUtils.h"

#include <QFile>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

namespace lm {

namespace {

void InitGsf()
{
    static const bool initialised = [] {
        gsf_init();
        return true;
    }();
    Q_UNUSED(initialised);
}

// The container is built in memory, so that the file itself is written and
// synced like every other file of the program, with the system's reason when
// that fails.
QByteArray CompoundFileBytes(const QString &streamName, const QList<QByteArray> &parts)
{
    InitGsf();
    GsfOutput *sink = gsf_output_memory_new();
    GsfOutfile *ole = gsf_outfile_msole_new(sink);
    GsfOutput *stream = gsf_outfile_new_child(ole, streamName.toUtf8().constData(), FALSE);
    bool ok = stream != nullptr;
    for (const QByteArray &part : parts)
        ok = ok && gsf_output_write(stream, size_t(part.size()), reinterpret_cast<const guint8 *>(part.constData()));
    if (stream != nullptr) {
        ok = gsf_output_close(stream) && ok;
        g_object_unref(stream);
    }
    // Closing the root writes the directory and closes the sink.
    ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
    g_object_unref(ole);
    QByteArray bytes;
    if (ok)
        bytes = QByteArray(reinterpret_cast<const char *>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink))),
                           qsizetype(gsf_output_size(sink)));
    g_object_unref(sink);
    return bytes;
}

} // namespace

bool WriteCompoundFile(const QString &fileName, const QString &streamName, const QList<QByteArray> &parts,
                       QString &error)
{
    const QByteArray bytes = CompoundFileBytes(streamName, parts);
    if (bytes.isEmpty()) {
        error = QStringLiteral("The workbook could not be assembled");
        return false;
    }
    QFile file(fileName);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
                         && SyncToDisk(file);
    if (written)
        return true;
    error = FileErrorText(file);
    file.close();
    QFile::remove(fileName);
    return false;
}

} // namespace lm
