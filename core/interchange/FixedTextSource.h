#pragma once

#include "interchange/ImportSource.h"
#include "interchange/TextLineReader.h"

namespace lm {

// Fixed-length text: every line becomes a row whose one cell holds the whole
// line (at most 250 characters), under a heading made of the file name. The
// auditor splits the column afterwards.
class TFixedTextSource : public TImportSource
{
public:
    bool Open(const QString &fileName) override;
    QString KindDescription() const override;
    bool Import(TSchedule &schedule, const TImportOptions &options, IProgress &progress) override;

private:
    QString m_fileName;
    TTextLineReader m_reader;
};

} // namespace lm
