#pragma once

#include "interchange/DatabaseSource.h"

#include <functional>
#include <memory>
#include <vector>

namespace lm {

// An Access database (".mdb"), read with mdbtools: its user tables, their text,
// integer, Yes/No, number, currency and date fields. Yes/No fields arrive as
// checked and unchecked boxes.
class TMdbSource : public TDatabaseSource
{
public:
    TMdbSource();
    ~TMdbSource() override;

    bool Open(const QString &fileName) override;
    QString KindDescription() const override;

    // The records of the selected table from the first, for readers other than
    // the import: `take` is handed each and answers false to stop. False when
    // the file failed, with the reason in ErrorText().
    bool ReadRecords(const std::function<bool(const std::vector<QString> &values)> &take);
    QString ErrorText() const { return m_error; }

protected:
    bool OpenTable(const QString &name) override;
    bool Rewind() override;
    bool NextRecord(std::vector<QString> &values) override;

private:
    void CloseTable();
    void Close();

    struct TState;
    std::unique_ptr<TState> m_state;
    QString m_fileName;
};

} // namespace lm
