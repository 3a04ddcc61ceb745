// Feeds arbitrary bytes to the report file reader. Whatever it accepts must
// give every page either whole, with finite positions, or refused with a
// message; pictures are read or refused.
#include "ReportDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// The name includes the process id, so parallel fuzzing processes write separate files; /dev/shm
// is used when it exists, so the writes stay in memory.
QString TempPath()
{
    const QDir folder(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath());
    return folder.filePath(QStringLiteral("ReportFileFuzz-%1.RPT").arg(QCoreApplication::applicationPid()));
}

// An op passes only when all six of its positions and sizes are finite; a NaN or an infinity in
// any one of them ends the run.
bool Finite(const lm::TReportOp &op)
{
    return std::isfinite(op.X1) && std::isfinite(op.Y1) && std::isfinite(op.X2) && std::isfinite(op.Y2)
           && std::isfinite(op.WidthPoints) && std::isfinite(op.Font.Size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Built once per process, and every input overwrites the same file.
    static const QString path = TempPath();
    {
        // The inner scope closes the file before the reader opens it, so every byte is written to
        // it by then.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    lm::TReportDocument document;
    if (document.Open(path)) {
        // One page object is reused for every index, and a refused page must come back with no
        // ops.
        lm::TReportPage page;
        for (int index = 0; index < document.PageCount(); ++index) {
            if (!document.ReadPage(index, page)) {
                if (document.ErrorText().isEmpty() || !page.Ops.empty())
                    std::abort();
                continue;
            }
            for (const lm::TReportOp &op : page.Ops)
                if (!Finite(op) || (op.Kind == lm::TReportOpKind::Picture && op.PictureIndex >= document.PictureCount()))
                    std::abort();
        }
        // Pictures are only loaded here; what they return is not checked.
        for (int index = 0; index < document.PictureCount(); ++index)
            document.Picture(index);
    } else if (document.ErrorText().isEmpty()) {
        std::abort();
    }
    QFile::remove(path);
    return 0;
}
