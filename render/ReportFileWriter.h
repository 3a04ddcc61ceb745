#pragma once

#include "ReportOutput.h"
#include "TextMetrics.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace lm {

// Writes the report file. The file grows through its ".LM$" file page by
// page, each page written when the next one starts, so a long report never
// sits in memory; EndDocument adds the page table and the page totals and
// commits the file in place of the target.
class TReportFileWriter : public IReportOutput
{
public:
    explicit TReportFileWriter(const QString &path);
    ~TReportFileWriter() override;

    void BeginDocument(const TPageSetup &setup) override;
    TPageSetup PageSetup() const override { return m_setup; }
    void NewPage() override;
    int PageCount() const override { return int(m_pages.size()) + (m_pageOpen ? 1 : 0); }

    void SetFont(const TReportFont &font) override;
    TReportFont Font() const override { return m_font; }
    double ReportedFontSize() const override;
    double TextWidth(const QString &text) const override;
    double LineHeight() const override;

    void Text(double x, double y, const QString &text, TTextAlign align) override;
    double MemoText(double left, double right, double y, const QString &text) override;
    void Line(double x1, double y1, double x2, double y2, double widthPoints) override;
    void Shade(double left, double top, double right, double bottom, QRgb colour, int percent) override;
    void Picture(double left, double top, double width, double height, const QImage &image) override;

    void SetPageTotal(const QString &name, int value) override;
    bool EndDocument() override;
    void Abandon() override;
    QString ErrorText() const override { return m_error; }

private:
    struct TStored
    {
        quint64 Offset = 0;
        quint32 Length = 0;
    };

    void StartOp(quint8 code);
    void FinishPage();
    bool WriteBytes(const QByteArray &bytes, TStored *stored = nullptr);
    int StoredPicture(const QImage &image);
    void Fail(const QString &reason);

    QString m_path;
    QFile m_file;
    TPageSetup m_setup;
    bool m_open = false;
    bool m_pageOpen = false;
    QByteArray m_pageOps;
    quint32 m_pageOpCount = 0;
    bool m_fontOnPage = false;
    TReportFont m_font;
    std::unique_ptr<TTextMetrics> m_metrics;
    std::vector<TStored> m_pages;
    std::vector<TStored> m_pictures;
    QHash<qint64, int> m_pictureOfImage;
    std::vector<std::pair<QString, int>> m_totals;
    QString m_error;
};

} // namespace lm
