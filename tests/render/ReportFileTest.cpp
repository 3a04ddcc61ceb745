/*
 * Tests the report file: TReportFileWriter draws pages into a file, and TReportDocument opens it
 * and reads the pages, page totals and pictures back. WriteSample produces the two-page landscape
 * Legal sample that several tests start from. The damage tests patch that sample at offsets
 * located by TrailerOffset and FirstPageOffset: a version at byte 8, the trailer offset at byte
 * 16, and in the trailer a page count followed by twelve-byte page entries and then the picture
 * count. Open must refuse a damaged header or trailer with a message naming the file, and ReadPage
 * must refuse a damaged page while the other pages stay readable.
 */
#include "ReportDocument.h"
#include "ReportFileWriter.h"
#include "TextMetrics.h"
#include "common/FileUtils.h"
#include "support/QtPrinting.h"

#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <random>

namespace lm {
namespace {

TReportFont Font(double size, bool bold = false)
{
    TReportFont font;
    font.Size = size;
    font.Bold = bold;
    return font;
}

QImage Logo()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    return image;
}

// Two pages: every kind of drawing on the first, a page-total footer on both.
bool WriteSample(const QString &path, const QImage &logo)
{
    TReportFileWriter writer(path);
    // Legal in landscape: the page reads back as 14 by 8.5 inches.
    writer.BeginDocument(TPageSetup{TPaperSize::Legal, true});
    writer.NewPage();
    writer.SetFont(Font(15, true));
    writer.Text(5.5, 0.25, QStringLiteral("DEPARTMENT OF REVENUE"), TTextAlign::Center);
    writer.SetFont(Font(10));
    // The total is unknown while page 1 is drawn; SetPageTotal supplies 2 later, and the reader
    // substitutes it.
    writer.Text(0.25, 10, QStringLiteral("Page 1 of ") + IReportOutput::PageTotalPlaceholder("TotPages1"),
                TTextAlign::Right);
    writer.MemoText(0.75, 3.0, 2.0, QStringLiteral("A note on the row"));
    writer.Line(0.25, 1.5, 13.75, 1.5, 0.5);
    writer.Shade(0.25, 2, 13.75, 2.2, qRgb(255, 255, 0), 60);
    writer.Picture(0.25, 0.25, 0.2, 0.1, logo);
    writer.NewPage();
    // A literal {TotPages1} is substituted as well, so the reader shows "Page 2 of 2".
    writer.Text(0.25, 10, QStringLiteral("Page 2 of {TotPages1}"), TTextAlign::Left);
    // The same image drawn on the second page is stored once, so PictureCount stays 1.
    writer.Picture(0.25, 0.25, 0.2, 0.1, logo);
    writer.SetPageTotal(QStringLiteral("TotPages1"), 2);
    return writer.EndDocument();
}

class ReportFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("Sample.RPT"));
    }

    QTemporaryDir m_dir;
    QString m_path;
};

TEST_F(ReportFileTest, PagesReadBackAsWritten)
{
    ASSERT_TRUE(WriteSample(m_path, Logo()));
    // A successful write leaves no temporary file beside the report.
    EXPECT_FALSE(QFile::exists(TempPathOf(m_path)));

    TReportDocument document;
    ASSERT_TRUE(document.Open(m_path)) << document.ErrorText().toStdString();
    ASSERT_EQ(document.PageCount(), 2);
    EXPECT_EQ(document.PictureCount(), 1); // the logo of both pages is stored once
    EXPECT_EQ(document.PageTotal(QStringLiteral("TotPages1")), 2);

    TReportPage page;
    ASSERT_TRUE(document.ReadPage(0, page));
    EXPECT_DOUBLE_EQ(page.WidthInches, 14.0);
    EXPECT_DOUBLE_EQ(page.HeightInches, 8.5);
    ASSERT_EQ(page.Ops.size(), 6u);

    const TReportOp &heading = page.Ops[0];
    EXPECT_EQ(heading.Kind, TReportOpKind::Text);
    EXPECT_EQ(heading.Text, QStringLiteral("DEPARTMENT OF REVENUE"));
    EXPECT_EQ(heading.Align, TTextAlign::Center);
    EXPECT_DOUBLE_EQ(heading.X1, 5.5);
    EXPECT_DOUBLE_EQ(heading.Y1, 0.25);
    EXPECT_TRUE(heading.Font.Bold);
    EXPECT_DOUBLE_EQ(heading.Font.Size, 15);
    // The font name reads back as Arial, though WriteSample sets none.
    EXPECT_EQ(heading.Font.Name, QStringLiteral("Arial"));

    const TReportOp &footer = page.Ops[1];
    EXPECT_EQ(footer.Text, QStringLiteral("Page 1 of 2"));
    EXPECT_EQ(footer.Align, TTextAlign::Right);
    EXPECT_FALSE(footer.Font.Bold);
    EXPECT_DOUBLE_EQ(footer.Font.Size, 10);

    const TReportOp &memo = page.Ops[2];
    EXPECT_EQ(memo.Kind, TReportOpKind::Memo);
    EXPECT_DOUBLE_EQ(memo.X1, 0.75);
    EXPECT_DOUBLE_EQ(memo.X2, 3.0);
    EXPECT_DOUBLE_EQ(memo.Y1, 2.0);
    EXPECT_EQ(memo.Text, QStringLiteral("A note on the row"));

    const TReportOp &line = page.Ops[3];
    EXPECT_EQ(line.Kind, TReportOpKind::Line);
    EXPECT_DOUBLE_EQ(line.X2, 13.75);
    EXPECT_DOUBLE_EQ(line.WidthPoints, 0.5);

    const TReportOp &shade = page.Ops[4];
    EXPECT_EQ(shade.Kind, TReportOpKind::Shade);
    EXPECT_EQ(shade.Colour, qRgb(255, 255, 0));
    EXPECT_EQ(shade.Percent, 60);
    EXPECT_DOUBLE_EQ(shade.Y2, 2.2);

    const TReportOp &picture = page.Ops[5];
    EXPECT_EQ(picture.Kind, TReportOpKind::Picture);
    // X2 and Y2 hold the far corner: 0.25 + 0.2 = 0.45 and 0.25 + 0.1 = 0.35.
    EXPECT_DOUBLE_EQ(picture.X2, 0.45);
    EXPECT_DOUBLE_EQ(picture.Y2, 0.35);
    const int logoIndex = picture.PictureIndex;
    const QImage logo = document.Picture(logoIndex);
    EXPECT_EQ(logo.size(), QSize(40, 20));
    EXPECT_EQ(logo.pixel(3, 3), QColor(Qt::darkBlue).rgb());

    ASSERT_TRUE(document.ReadPage(1, page));
    ASSERT_EQ(page.Ops.size(), 2u);
    EXPECT_EQ(page.Ops[0].Text, QStringLiteral("Page 2 of 2"));
    EXPECT_EQ(page.Ops[0].Font.Size, 10); // each page states its font
    EXPECT_EQ(page.Ops[1].PictureIndex, logoIndex);
}

TEST_F(ReportFileTest, AbandonedReportLeavesTheFormerFile)
{
    ASSERT_TRUE(WriteSample(m_path, Logo()));
    // The bytes of the finished sample, kept to compare after the abandoned write.
    const QByteArray before = [this] {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    {
        TReportFileWriter writer(m_path);
        writer.BeginDocument(TPageSetup());
        writer.NewPage();
        writer.Text(1, 1, QStringLiteral("never finished"), TTextAlign::Left);
        // Abandon without EndDocument must keep the earlier file and remove the temporary one.
        writer.Abandon();
    }
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_FALSE(QFile::exists(TempPathOf(m_path)));
}

TEST_F(ReportFileTest, WriterIntoMissingFolderFailsWithReason)
{
    TReportFileWriter writer(m_dir.filePath(QStringLiteral("missing/Report.RPT")));
    writer.BeginDocument(TPageSetup());
    writer.Text(1, 1, QStringLiteral("x"), TTextAlign::Left);
    // The missing folder only shows at EndDocument, and the message names the target path.
    EXPECT_FALSE(writer.EndDocument());
    EXPECT_TRUE(writer.ErrorText().contains(QStringLiteral("missing/Report.RPT")));
}

TEST_F(ReportFileTest, DrawingBeforeTheFirstPageStartsPageOne)
{
    TReportFileWriter writer(m_path);
    writer.BeginDocument(TPageSetup());
    EXPECT_EQ(writer.PageCount(), 0);
    // Drawing with no NewPage starts page 1 implicitly.
    writer.Line(0, 0, 1, 1, 1);
    EXPECT_EQ(writer.PageCount(), 1);
    ASSERT_TRUE(writer.EndDocument());
    TReportDocument document;
    ASSERT_TRUE(document.Open(m_path));
    EXPECT_EQ(document.PageCount(), 1);
}

TEST_F(ReportFileTest, MemoHeightCountsItsWrappedLines)
{
    TReportFileWriter writer(m_path);
    writer.BeginDocument(TPageSetup());
    writer.SetFont(Font(10));
    const QString text = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
    // At 20 inches wide the text takes one line, so the height is one LineHeight.
    const double oneLine = writer.MemoText(0, 20, 0, text);
    EXPECT_DOUBLE_EQ(oneLine, writer.LineHeight());
    const double narrow = writer.MemoText(0, 1, 0, text);
    const TTextMetrics metrics(Font(10));
    // The test wraps the text with its own TTextMetrics for the same font and expects the writer's
    // memo to take the same number of lines.
    const QStringList lines = metrics.WrapLines(text, 1);
    EXPECT_GT(lines.size(), 2);
    EXPECT_DOUBLE_EQ(narrow, lines.size() * writer.LineHeight());
    for (const QString &line : lines)
        EXPECT_LE(metrics.TextWidth(line), 1.0) << line.toStdString();
    writer.Abandon();
}

TEST(TextMetricsTest, WrapAlwaysEnds)
{
    const TTextMetrics metrics(Font(10));
    // A word wider than the width is broken; a width of nothing still gives one character a line.
    EXPECT_EQ(metrics.WrapLines(QStringLiteral("abcdefghij"), 0).size(), 10);
    // CR LF and a bare LF both break lines, and the long word is split; joining the lines and
    // dropping the blanks gives back every letter in order.
    const QStringList lines = metrics.WrapLines(QStringLiteral("Supercalifragilistic word\r\n\nend"), 0.5);
    EXPECT_GT(lines.size(), 3);
    EXPECT_EQ(lines.join(QString()).remove(QLatin1Char(' ')), QStringLiteral("Supercalifragilisticwordend"));
    // Empty text still gives one empty line.
    EXPECT_EQ(metrics.WrapLines(QString(), 1), QStringList{QString()});
}

TEST(TextMetricsTest, SizesAndFallbackFamily)
{
    const TTextMetrics ten(Font(10));
    EXPECT_DOUBLE_EQ(ten.ReportedSize(), 10);
    EXPECT_NEAR(TTextMetrics(Font(9.98)).ReportedSize(), 9.98, 1e-9);
    // Sizes a report cannot use are reported as the size drawn.
    EXPECT_DOUBLE_EQ(TTextMetrics(Font(0)).ReportedSize(), 1);
    // Sizes are held between 1 and 200 points: 0 is reported as 1 and 5000 as 200.
    EXPECT_DOUBLE_EQ(TTextMetrics(Font(5000)).ReportedSize(), 200);

    EXPECT_GT(ten.TextWidth(QStringLiteral("WWWW")), ten.TextWidth(QStringLiteral("iiii")));
    // Width scales with size: the 20-point width is within 0.01 inch of twice the 10-point width.
    EXPECT_NEAR(TTextMetrics(Font(20)).TextWidth(QStringLiteral("Total")), 2 * ten.TextWidth(QStringLiteral("Total")),
                0.01);
    EXPECT_GT(ten.LineHeight(), 10.0 / 72);
    EXPECT_LT(ten.LineHeight(), 20.0 / 72);

    const QString family = TTextMetrics::AvailableFamily(QStringLiteral("Arial"));
    EXPECT_TRUE(QFontDatabase::hasFamily(family)) << family.toStdString();
    // An unknown family still yields a family installed on this system.
    EXPECT_TRUE(QFontDatabase::hasFamily(TTextMetrics::AvailableFamily(QStringLiteral("No Such Font Anywhere"))));
}

// ---- damaged files

QByteArray ReadAll(const QString &path)
{
    // Returns empty bytes when the file cannot be opened.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncating ensures that a shortened byte array leaves no old tail behind.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void PutU32(QByteArray &bytes, qint64 at, quint32 value)
{
    // Writes in place at a byte offset, little-endian like the file; the offset plus the value's
    // size must lie within the array.
    qToLittleEndian(value, bytes.data() + at);
}

void PutU64(QByteArray &bytes, qint64 at, quint64 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

qint64 TrailerOffset(const QByteArray &bytes)
{
    // The header holds the trailer's offset as a little-endian 64-bit value at byte 16.
    return qint64(qFromLittleEndian<quint64>(bytes.constData() + 16));
}

qint64 FirstPageOffset(const QByteArray &bytes)
{
    // The trailer starts with a 32-bit page count, so the first page entry's 64-bit offset begins
    // 4 bytes in.
    return qint64(qFromLittleEndian<quint64>(bytes.constData() + TrailerOffset(bytes) + 4));
}

struct TDamage
{
    const char *name;
    std::function<void(QByteArray &)> damage;
    const char *reason;
};

// Gives gtest the case name, not a byte dump of the struct, when a parameter is printed.
void PrintTo(const TDamage &damage, std::ostream *out)
{
    *out << damage.name;
}

class DamagedReportTest : public ReportFileTest, public ::testing::WithParamInterface<TDamage>
{
};

TEST_P(DamagedReportTest, IsRefusedWithAMessage)
{
    ASSERT_TRUE(WriteSample(m_path, Logo()));
    QByteArray bytes = ReadAll(m_path);
    GetParam().damage(bytes);
    WriteAll(m_path, bytes);

    TReportDocument document;
    EXPECT_FALSE(document.Open(m_path));
    EXPECT_FALSE(document.IsOpen());
    EXPECT_EQ(document.PageCount(), 0);
    // The message must name the file and carry the reason this case expects.
    EXPECT_TRUE(document.ErrorText().contains(m_path)) << document.ErrorText().toStdString();
    EXPECT_TRUE(document.ErrorText().contains(QString::fromLatin1(GetParam().reason)))
        << document.ErrorText().toStdString();
}

// Each case edits the good sample. The trailer cases go by its two pages: the page count at the
// trailer start, entries of offset and length at +4/+12 and +16/+24, and the picture count at +28.
// A trailer offset of 0 reads as never finished, and BadPageCount claims three pages where two
// were written.
const TDamage kDamages[] = {
    {"Empty", [](QByteArray &b) { b.clear(); }, "not a report file"},
    {"ForeignFile", [](QByteArray &b) { b = "%PDF-1.4 something else entirely"; }, "not a report file"},
    {"CutInHeader", [](QByteArray &b) { b.truncate(12); }, "damaged"},
    {"Truncated", [](QByteArray &b) { b.truncate(b.size() / 2); }, "damaged"},
    {"NewerVersion", [](QByteArray &b) { PutU32(b, 8, 2); }, "version 2"},
    {"NeverFinished", [](QByteArray &b) { PutU64(b, 16, 0); }, "never finished"},
    {"TrailerPastTheEnd", [](QByteArray &b) { PutU64(b, 16, quint64(b.size()) + 100); }, "damaged"},
    {"HugeTrailerOffset", [](QByteArray &b) { PutU64(b, 16, ~quint64(0)); }, "damaged"},
    {"HugePageCount", [](QByteArray &b) { PutU32(b, TrailerOffset(b), 0xFFFFFFFFu); }, "damaged"},
    {"BadPageCount", [](QByteArray &b) { PutU32(b, TrailerOffset(b), 3); }, "damaged"},
    {"PageOffsetPastTheEnd", [](QByteArray &b) { PutU64(b, TrailerOffset(b) + 4, quint64(b.size()) + 8); },
     "damaged"},
    {"PageLengthPastTheEnd", [](QByteArray &b) { PutU32(b, TrailerOffset(b) + 12, 0x7FFFFFFFu); }, "damaged"},
    {"PageInsideTheHeader", [](QByteArray &b) { PutU64(b, TrailerOffset(b) + 4, 3); }, "damaged"},
    {"HugePictureCount", [](QByteArray &b) { PutU32(b, TrailerOffset(b) + 28, 0x10000000u); }, "damaged"},
};

// The name generator gives each case its own test name.
INSTANTIATE_TEST_SUITE_P(Damages, DamagedReportTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<TDamage> &info) { return std::string(info.param.name); });

TEST_F(ReportFileTest, DamagedPageIsRefusedWhenRead)
{
    ASSERT_TRUE(WriteSample(m_path, Logo()));
    const QByteArray good = ReadAll(m_path);
    // The page fields as these damages use them: a 64-bit width at 0, a 32-bit op count at 16, the
    // first op's kind byte at 20 and, for that text op, a 32-bit font name length at 21.
    const qint64 page = FirstPageOffset(good);
    const std::function<void(QByteArray &)> damages[] = {
        [page](QByteArray &b) { PutU32(b, page + 16, 0x7FFFFFFFu); }, // op count beyond the page
        [page](QByteArray &b) { PutU32(b, page + 16, 1); },           // fewer ops than the page holds
        [page](QByteArray &b) { b[page + 20] = char(99); },            // unknown operation
        [page](QByteArray &b) { PutU64(b, page, 0x7FF0000000000000ull); }, // an infinite width
        [page](QByteArray &b) { PutU32(b, page + 21, 0x40000000u); },  // a font name longer than the page
    };
    for (const auto &damage : damages) {
        QByteArray bytes = good;
        damage(bytes);
        WriteAll(m_path, bytes);
        TReportDocument document;
        ASSERT_TRUE(document.Open(m_path)) << document.ErrorText().toStdString();
        TReportPage read;
        // Open still succeeds because the trailer is intact; only reading the damaged page fails,
        // and the failure leaves the page's ops empty.
        EXPECT_FALSE(document.ReadPage(0, read));
        EXPECT_TRUE(read.Ops.empty());
        // Pages are numbered from 1 in messages, so index 0 is "page 1".
        EXPECT_TRUE(document.ErrorText().contains(QStringLiteral("page 1"))) << document.ErrorText().toStdString();
        // The other page is still there.
        EXPECT_TRUE(document.ReadPage(1, read));
        // Index 2 is past the two pages and is refused.
        EXPECT_FALSE(document.ReadPage(2, read));
    }
}

// Bytes changed anywhere: the reader refuses or reads, and never crashes.
TEST_F(ReportFileTest, RandomlyChangedBytesAreReadSafely)
{
    ASSERT_TRUE(WriteSample(m_path, Logo()));
    const QByteArray good = ReadAll(m_path);
    // A fixed seed makes every run apply the same changes, so a failure can be repeated.
    std::mt19937 random(20261213);
    std::uniform_int_distribution<qsizetype> position(0, good.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray bytes = good;
        // Each round changes 1 to 4 bytes: round % 4 runs from 0 to 3, and the loop is inclusive.
        for (int change = 0; change <= round % 4; ++change)
            bytes[position(random)] = char(byte(random));
        WriteAll(m_path, bytes);
        TReportDocument document;
        if (!document.Open(m_path)) {
            EXPECT_FALSE(document.ErrorText().isEmpty());
            ++refused;
            continue;
        }
        TReportPage page;
        for (int index = 0; index < document.PageCount(); ++index) {
            const bool read = document.ReadPage(index, page);
            EXPECT_TRUE(read || !document.ErrorText().isEmpty());
        }
        // Pictures are decoded too, so damaged image bytes are exercised.
        for (int index = 0; index < document.PictureCount(); ++index)
            document.Picture(index);
    }
    // At least one of the 400 changed copies must be refused at Open.
    EXPECT_GT(refused, 0);
}

TEST_F(ReportFileTest, MissingFileIsRefused)
{
    TReportDocument document;
    EXPECT_FALSE(document.Open(m_dir.filePath(QStringLiteral("none.RPT"))));
    // Even a file that does not exist gives a message naming it.
    EXPECT_TRUE(document.ErrorText().contains(QStringLiteral("none.RPT")));
}

} // namespace
} // namespace lm
