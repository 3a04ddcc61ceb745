#pragma once

#include <QString>

// Long loops report progress and look for an abort through this interface.
namespace lm {

class IProgress
{
public:
    virtual ~IProgress() = default;
    virtual void SetCaption(const QString &caption) = 0;
    virtual void SetPosition(qint64 done, qint64 total) = 0;
    // Lets pending window events run; true once the user asked to stop.
    virtual bool Aborted() = 0;
};

// Progress that nobody watches: it never aborts.
class NullProgress : public IProgress
{
public:
    void SetCaption(const QString &caption) override;
    void SetPosition(qint64 done, qint64 total) override;
    bool Aborted() override;
};

} // namespace lm
