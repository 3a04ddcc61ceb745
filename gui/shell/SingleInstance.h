#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace lm {

// One running program per user and program folder. The first instance
// listens on a local socket of the user's own; a later launch hands it the
// file named on its command line (one line, UTF-8) and ends.
class TSingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit TSingleInstance(const QString &serverName = DefaultServerName(), QObject *parent = nullptr);

    // The socket of this user and program folder: in $XDG_RUNTIME_DIR when
    // there is one, else a name of the user's in the temporary folder.
    static QString DefaultServerName();

    // True when this process is the first and now listens; false when another
    // instance took `file` (possibly empty) or none could be reached nor
    // started (then the reason is in ErrorText()).
    bool Claim(const QString &file);
    QString ErrorText() const { return m_error; }

    // A line longer than this is no file name: the connection is dropped.
    static constexpr qint64 kMaxLineLength = 64 * 1024;

signals:
    // A later launch handed over its file (empty when it named none).
    void FileHandedOver(const QString &file);

private:
    bool HandOver(const QString &file) const;
    bool Listen();
    void Accept();
    void ReadLine(QLocalSocket *socket);

    QString m_serverName;
    QLocalServer *m_server = nullptr;
    QString m_error;
};

} // namespace lm
