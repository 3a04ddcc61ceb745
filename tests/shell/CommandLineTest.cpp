/*
 * Checks how TCommandLine reads program arguments. Switches are matched whole and in any case, so
 * /LOGS is not /log. The first other argument is the file to open and later ones are dropped.
 * IntegratedMode returns the saved setting unless a switch overrides it.
 */
#include "shell/CommandLine.h"

#include <gtest/gtest.h>

using lm::TCommandLine;

namespace {

TEST(CommandLine, FileAndSwitches)
{
    const struct
    {
        QStringList arguments;
        const char *file;
        bool log;
        bool integratedWithSettingOff;
        bool integratedWithSettingOn;
    } cases[] = {
        {{}, "", false, false, true},
        {{"/home/ann/Audits/Acme/Sales.SCD"}, "/home/ann/Audits/Acme/Sales.SCD", false, false, true},
        {{"Sales.SCD", "/log"}, "Sales.SCD", true, false, true},
        {{"/LOG", "Sales.SCD"}, "Sales.SCD", true, false, true},
        {{"/nocasewell", "/LOG", "Sales.SCD", "Other.SCD"}, "Sales.SCD", true, false, false},
        {{"/NoCasewell"}, "", false, false, false},
        {{"/casewell"}, "", false, true, true},
        {{"/CASEWELL", "/NOCASEWELL"}, "", false, true, true},
        {{"/NOCASEWELL", "/CASEWELL", "/Log"}, "", true, true, true},
        // A path that merely contains a switch's letters switches nothing on.
        {{"/srv/log/casewell/x.SCD"}, "/srv/log/casewell/x.SCD", false, false, true},
        {{"x.SCD", "/LOGS"}, "x.SCD", false, false, true},
    };
    // With both /casewell and /nocasewell, integrated mode is on in either order, so /casewell
    // wins; /nocasewell alone forces it off.
    for (const auto &c : cases) {
        const TCommandLine line(c.arguments);
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(line.FileToOpen(), QLatin1String(c.file));
        EXPECT_EQ(line.LogRequested(), c.log);
        EXPECT_EQ(line.IntegratedMode(false), c.integratedWithSettingOff);
        EXPECT_EQ(line.IntegratedMode(true), c.integratedWithSettingOn);
    }
}

} // namespace
