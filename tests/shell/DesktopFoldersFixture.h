/*
 * Extends the program-folder fixture by pointing XDG_DATA_HOME and XDG_CONFIG_HOME at "data" and
 * "config" folders in the same temporary root, so desktop files and MIME defaults are written only
 * there. SetUp saves the previous values, and TearDown puts them back before the base fixture
 * tears down.
 */
#pragma once

#include "shell/ProgramFolderFixture.h"

namespace lm::test {

// A program folder, and the user's desktop folders (XDG_DATA_HOME,
// XDG_CONFIG_HOME) in the same temporary root.
class DesktopFoldersTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // qgetenv returns a null array for an unset variable, which Restore takes as a sign to
        // unset the variable again rather than set it to empty.
        m_oldData = qgetenv("XDG_DATA_HOME");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("config"))));
    }

    void TearDown() override
    {
        Restore("XDG_DATA_HOME", m_oldData);
        Restore("XDG_CONFIG_HOME", m_oldConfig);
        // The variables are restored before the base TearDown, the reverse of the order in SetUp.
        ProgramFolderTest::TearDown();
    }

private:
    static void Restore(const char *name, const QByteArray &value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QByteArray m_oldData;
    QByteArray m_oldConfig;
};

} // namespace lm::test
