/*
 * Exercises TSingleInstance over a local socket named inside a temporary folder. A claimed
 * instance takes a newline-ended line from a client, emits FileHandedOver with the line minus its
 * newline, and answers "OK\n". A line longer than kMaxLineLength gets the client disconnected with
 * nothing emitted. Claim also succeeds when an ordinary file already sits at the socket's name.
 */
#include "shell/SingleInstance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace lm;

namespace {

class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }
    // A full path, so the socket is made in the temporary folder.
    QString ServerName() const { return QDir(m_root.path()).filePath(QStringLiteral("levymarch-test")); }
    QTemporaryDir m_root;
};

TEST_F(SingleInstanceTest, TheFirstInstanceTakesAHandedOverLineAndAnswers)
{
    TSingleInstance first(ServerName());
    // Nothing else holds the name, so claiming with an empty string must succeed.
    ASSERT_TRUE(first.Claim(QString()));
    QSignalSpy handed(&first, &TSingleInstance::FileHandedOver);

    QLocalSocket client;
    client.connectToServer(ServerName());
    ASSERT_TRUE(QTest::qWaitFor([&client] { return client.state() == QLocalSocket::ConnectedState; }));
    client.write(QStringLiteral("/srv/audits/Acme Tools.AUD/Sales Journal.SCD\n").toUtf8());
    ASSERT_TRUE(QTest::qWaitFor([&handed] { return handed.count() == 1; }));
    EXPECT_EQ(handed.at(0).at(0).toString(), QStringLiteral("/srv/audits/Acme Tools.AUD/Sales Journal.SCD"));
    // Waits for the three answer bytes or a disconnect, so a server that closes without answering
    // fails the comparison instead of waiting out the timeout.
    ASSERT_TRUE(QTest::qWaitFor([&client] { return client.bytesAvailable() >= 3 || client.state() != QLocalSocket::ConnectedState; }));
    EXPECT_EQ(client.readAll(), QByteArray("OK\n"));
}

TEST_F(SingleInstanceTest, ALineLongerThanAFileNameIsDropped)
{
    TSingleInstance first(ServerName());
    ASSERT_TRUE(first.Claim(QString()));
    QSignalSpy handed(&first, &TSingleInstance::FileHandedOver);

    QLocalSocket client;
    client.connectToServer(ServerName());
    ASSERT_TRUE(QTest::qWaitFor([&client] { return client.state() == QLocalSocket::ConnectedState; }));
    // Sends 100 bytes more than the limit with no newline. The server must disconnect without
    // emitting anything.
    client.write(QByteArray(TSingleInstance::kMaxLineLength + 100, 'x'));
    EXPECT_TRUE(QTest::qWaitFor([&client] { return client.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(handed.count(), 0);
}

TEST_F(SingleInstanceTest, ASocketLeftByAnEndedProgramIsReplaced)
{
    // An empty ordinary file at the name: Claim must take the name anyway and leave no error text.
    QFile stale(ServerName());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    TSingleInstance first(ServerName());
    EXPECT_TRUE(first.Claim(QString()));
    EXPECT_TRUE(first.ErrorText().isEmpty());
}

} // namespace
