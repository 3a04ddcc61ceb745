#pragma once

#include "shell/ProgramFolderFixture.h"

#include "common/IniFile.h"
#include "common/ProgramFolders.h"
#include "common/WorkbenchHost.h"
#include "config/ConfigurationAsker.h"
#include "config/ConfigurationPage.h"
#include "shell/ConfigurationFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <memory>

namespace lm::test {

// Answers the page's file and colour choices from the test, and records what was shown.
class TScriptedAsker : public IConfigurationAsker
{
public:
    QString OpenFile(const QString &title, const QString &filter, const QString &folder) override
    {
        asked << title + u'|' + filter + u'|' + folder;
        return file;
    }
    std::optional<QColor> ChooseColour(const QColor &current) override
    {
        shownColour = current;
        return colour;
    }
    void ShowFileAssociations() override { ++associationsShown; }
    void OpenDocument(const QString &path) override { opened << path; }

    QString file;
    std::optional<QColor> colour;
    QColor shownColour;
    QStringList asked;
    QStringList opened;
    int associationsShown = 0;
};

// A program folder with the state Arizona loaded as a start loads it, and the
// configuration page shown over it.
class ConfigurationPageTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QString runtime = m_root.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        MakeTableFolder(QStringLiteral("Default"), "Default");
        MakeTableFolder(QStringLiteral("AZ"), "AZ");
    }

    void TearDown() override
    {
        SetWorkbenchHost(nullptr);
        m_page.reset();
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
        ProgramFolderTest::TearDown();
    }

    // The start's load, then the page, shown and active.
    TConfigurationPage &OpenPage()
    {
        TFixedChooser chooser;
        LoadConfiguration(chooser);
        m_messages.errors.clear();
        m_page = std::make_unique<TConfigurationPage>();
        m_page->SetAsker(&m_asker);
        m_page->resize(1000, 800);
        m_page->show();
        QApplication::setActiveWindow(m_page.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_page.get()));
        return *m_page;
    }

    template <typename T> T *Control(const char *name) const
    {
        T *control = m_page->findChild<T *>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }

    // A check box or radio button takes a click on its indicator, at its left end.
    static void ClickButton(QAbstractButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    static QString Saved(const QString &key)
    {
        TIniFile ini;
        EXPECT_EQ(ini.Load(ProgramIniPath()), TIniFile::TLoad::Loaded);
        return ini.Value(QStringLiteral("Configuration"), key, QStringLiteral("<missing>"));
    }

    std::unique_ptr<TConfigurationPage> m_page;
    TScriptedAsker m_asker;
    QByteArray m_oldRuntime;
};

} // namespace lm::test
