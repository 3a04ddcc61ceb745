#pragma once

#include "common/Progress.h"
#include "interchange/ImportSource.h"
#include "schedule/Schedule.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace lm::test {

inline QString InterchangeFixture(const char *name)
{
    return QStringLiteral(LM_TEST_DATA "/interchange/data/") + QLatin1String(name);
}

inline QByteArray ReadFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Opens and imports with the given options; false when either step failed.
inline bool OpenAndImport(TImportSource &source, const QString &fileName, TSchedule &schedule,
                          const TImportOptions &options = TImportOptions())
{
    NullProgress progress;
    return source.Open(fileName) && source.Import(schedule, options, progress);
}

// Every cell of a row as text, for comparing a row at once.
inline QStringList RowTexts(const TSchedule &schedule, int row)
{
    QStringList texts;
    for (int col = 1; col <= schedule.ColCount(); ++col)
        texts << schedule.GetCellText(col, row);
    return texts;
}

// Aborts at the given count of progress steps.
class AbortingProgress : public IProgress
{
public:
    explicit AbortingProgress(int steps) : m_steps(steps) {}
    void SetCaption(const QString &) override {}
    void SetPosition(qint64, qint64) override {}
    bool Aborted() override { return --m_steps < 0; }

private:
    int m_steps;
};

} // namespace lm::test
