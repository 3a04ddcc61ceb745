#pragma once

#include "ReportFile.h"

#include <QImage>
#include <QString>

#include <utility>
#include <vector>

namespace lm {

// A report file opened for reading. The file is untrusted: Open checks the
// header and the tables against the file's size, and each page is checked as
// it is read, so a damaged or foreign file is refused with a message and
// never makes the reader allocate more than the file holds. Pages are read
// when asked for; the file is not kept open between reads.
class TReportDocument
{
public:
    // False, with the reason in ErrorText, when the file is no readable report file.
    bool Open(const QString &path);
    void Close();
    bool IsOpen() const { return !m_path.isEmpty(); }
    QString Path() const { return m_path; }

    int PageCount() const { return int(m_pages.size()); }
    int PictureCount() const { return int(m_pictures.size()); }
    // False, with the reason in ErrorText, when the page cannot be read.
    bool ReadPage(int index, TReportPage &page) const;
    // A null image when the picture cannot be read.
    QImage Picture(int index) const;
    // The value of page total `name`; -1 when it was never set.
    int PageTotal(const QString &name) const;

    QString ErrorText() const { return m_error; }

private:
    struct TStored
    {
        qint64 Offset = 0;
        qint64 Length = 0;
    };

    bool Refuse(const QString &path, const QString &reason);
    bool ReadTrailer(const QByteArray &trailer, qint64 fileSize);
    bool ReadRecord(const TStored &stored, QByteArray &bytes) const;
    bool ParsePage(const QByteArray &bytes, TReportPage &page) const;
    QString WithTotals(QString text) const;

    QString m_path;
    std::vector<TStored> m_pages;
    std::vector<TStored> m_pictures;
    std::vector<std::pair<QString, int>> m_totals;
    mutable QString m_error;
};

} // namespace lm
