/*
 * Tests how XDG_DATA_HOME, XDG_CONFIG_HOME and LEVYMARCH_HOME decide the data, config and program
 * folders. TScopedVariable sets each variable and restores it when its scope ends.
 */
#include "common/ProgramFolders.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace lm;

namespace {

// Sets an environment variable for one scope; a null value unsets it.
class TScopedVariable
{
public:
    // The old value is saved before the new one is set; an unset variable gives a null array, so
    // the destructor unsets it again.
    TScopedVariable(const char *name, const QByteArray &value) : m_name(name), m_old(qgetenv(name))
    {
        Set(value);
    }
    ~TScopedVariable() { Set(m_old); }

private:
    void Set(const QByteArray &value)
    {
        if (value.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, value);
    }
    const char *m_name;
    QByteArray m_old;
};

TEST(XdgFolders, OnlyAnAbsolutePathCounts)
{
    // With LEVYMARCH_HOME unset, the program folder comes from the data home.
    const TScopedVariable home("LEVYMARCH_HOME", QByteArray());
    const QString dataFallback = QDir::home().filePath(QStringLiteral(".local/share"));
    const QString configFallback = QDir::home().filePath(QStringLiteral(".config"));
    // An unset, empty or relative value falls back to the folders under HOME; an absolute value is
    // used, with its trailing slash removed.
    const struct
    {
        QByteArray value;
        QString data;
        QString config;
    } cases[] = {
        {QByteArray(), dataFallback, configFallback},
        {"", dataFallback, configFallback},
        {"relative/share", dataFallback, configFallback},
        {"./share", dataFallback, configFallback},
        {"/srv/ann/xdg/", QStringLiteral("/srv/ann/xdg"), QStringLiteral("/srv/ann/xdg")},
    };
    for (const auto &c : cases) {
        const TScopedVariable data("XDG_DATA_HOME", c.value);
        const TScopedVariable config("XDG_CONFIG_HOME", c.value);
        SCOPED_TRACE(c.value.isNull() ? std::string("unset") : c.value.toStdString());
        EXPECT_EQ(XdgDataHome(), c.data);
        EXPECT_EQ(XdgConfigHome(), c.config);
        // The program folder is levymarch under whichever data home won.
        EXPECT_EQ(ProgramFolder(), QDir(c.data).filePath(QStringLiteral("levymarch")));
    }
}

TEST(XdgFolders, ProgramFolderOfLevymarchHomeComesFirst)
{
    const TScopedVariable home("LEVYMARCH_HOME", "/srv/levymarch");
    const TScopedVariable data("XDG_DATA_HOME", "/srv/ann/xdg");
    EXPECT_EQ(ProgramFolder(), u"/srv/levymarch");
}

} // namespace
