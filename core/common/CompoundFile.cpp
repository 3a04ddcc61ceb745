#include "common/CompoundFile.h"

#include <QFile>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <fcntl.h>
#include <unistd.h>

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

bool SyncFile(const QString &fileName)
{
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

bool WriteCompoundFile(const QString &fileName, const QString &streamName, const QList<QByteArray> &parts)
{
    InitGsf();
    GError *error = nullptr;
    GsfOutput *sink = gsf_output_stdio_new(QFile::encodeName(fileName).constData(), &error);
    if (sink == nullptr) {
        if (error != nullptr)
            g_error_free(error);
        return false;
    }
    GsfOutfile *ole = gsf_outfile_msole_new(sink);
    GsfOutput *stream = gsf_outfile_new_child(ole, streamName.toUtf8().constData(), FALSE);
    bool ok = stream != nullptr;
    for (const QByteArray &part : parts)
        ok = ok && gsf_output_write(stream, size_t(part.size()), reinterpret_cast<const guint8 *>(part.constData()));
    if (stream != nullptr) {
        ok = gsf_output_close(stream) && ok;
        g_object_unref(stream);
    }
    // Closing the root writes the directory and closes the file.
    ok = gsf_output_close(GSF_OUTPUT(ole)) && ok;
    ok = ok && gsf_output_error(sink) == nullptr;
    g_object_unref(ole);
    g_object_unref(sink);
    ok = ok && SyncFile(fileName);
    if (!ok)
        QFile::remove(fileName);
    return ok;
}

} // namespace lm
