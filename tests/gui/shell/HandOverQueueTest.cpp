/*
 * Tests the queue that holds file paths handed to the program until they can be opened. Nothing
 * opens before Release, and after it files open later from the event loop, not inside the call, in
 * the order they were added. A visible modal window holds a file back until the window is gone. A
 * file added while the opener is still running a dialog for an earlier file waits until that
 * opening returns.
 */
#include "shell/HandOverQueue.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

using namespace lm;

namespace {

// Three retry intervals, so a file the queue meant to open on its next retry would already be in
// the list by the check.
constexpr int kLongerThanARetry = 3 * THandOverQueue::kRetryMilliseconds;

TEST(HandOverQueue, FilesWaitForTheStartUpAndOpenInOrder)
{
    QStringList opened;
    THandOverQueue queue([&opened](const QString &path) { opened << path; });
    queue.Add(QStringLiteral("/audits/A.AUD"));
    queue.Add(QStringLiteral("/audits/B.AUD/Sales.SCD"));
    // Before Release, files stay queued even after several retries.
    QTest::qWait(kLongerThanARetry);
    EXPECT_TRUE(opened.isEmpty());

    queue.Release();
    // Release only schedules the opening, so right after it returns the list is still empty.
    EXPECT_TRUE(opened.isEmpty()); // not from within the caller
    EXPECT_TRUE(QTest::qWaitFor([&opened] { return opened.size() == 2; }));
    EXPECT_EQ(opened, (QStringList{QStringLiteral("/audits/A.AUD"), QStringLiteral("/audits/B.AUD/Sales.SCD")}));
}

TEST(HandOverQueue, AFileWaitsWhileAModalWindowIsUp)
{
    QStringList opened;
    THandOverQueue queue([&opened](const QString &path) { opened << path; });
    queue.Release();
    QDialog question;
    question.setModal(true);
    question.show();
    // Asserted because the later checks mean nothing unless Qt already reports the dialog as the
    // active modal widget.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));

    queue.Add(QStringLiteral("/audits/A.AUD"));
    QTest::qWait(kLongerThanARetry);
    EXPECT_TRUE(opened.isEmpty());

    question.hide();
    EXPECT_TRUE(QTest::qWaitFor([&opened] { return opened.size() == 1; }));
}

// Opening a file may ask a question; a file handed over meanwhile opens after it.
TEST(HandOverQueue, AFileHandedOverWhileOneOpensFollowsIt)
{
    QStringList opened;
    QStringList openedDuringQuestion;
    // The opener needs the queue, which does not exist yet when the lambda is built, so the
    // pointer is filled in just after construction.
    THandOverQueue *queuePointer = nullptr;
    THandOverQueue queue([&](const QString &path) {
        opened << path;
        if (path != u"first")
            return;
        QDialog question;
        // The zero-delay timer fires inside the nested event loop of question.exec(), so "second"
        // is added while "first" is still being opened.
        QTimer::singleShot(0, &question, [&] { queuePointer->Add(QStringLiteral("second")); });
        QTimer::singleShot(kLongerThanARetry, &question, [&] {
            // Snapshot taken inside the dialog after more than a retry has passed; it must still
            // hold only "first".
            openedDuringQuestion = opened;
            question.reject();
        });
        question.exec();
    });
    queuePointer = &queue;
    queue.Release();
    queue.Add(QStringLiteral("first"));
    EXPECT_TRUE(QTest::qWaitFor([&opened] { return opened.size() == 2; }));
    EXPECT_EQ(openedDuringQuestion, QStringList{QStringLiteral("first")});
    EXPECT_EQ(opened, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

} // namespace
