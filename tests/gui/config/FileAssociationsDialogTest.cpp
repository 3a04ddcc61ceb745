/*
 * Tests the file-association dialog on top of a desktop-folders fixture. For a given program path,
 * the dialog lists each kind as a checkable row: the kind in column 0 and its type name in column
 * 1. Accepting with Ok records the checked kinds through TFileAssociations under that program
 * path. A later dialog for the same path shows them checked again, while a dialog for another path
 * shows none. The "Don't ask again" box stores its setting on the click itself, so a later cancel
 * does not undo it.
 */
#include "shell/DesktopFoldersFixture.h"

#include "config/FileAssociationsDialog.h"
#include "shell/FileAssociations.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace lm;

namespace {

class FileAssociationsDialogTest : public lm::test::DesktopFoldersTest
{
protected:
    // Gathers the column-0 text of each top-level row whose state is fully Qt::Checked, in row
    // order; partially checked rows are skipped, and an empty list gives an empty result.
    static QStringList Checked(const QTreeWidget *list)
    {
        QStringList checked;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
                checked << list->topLevelItem(i)->text(0);
        return checked;
    }

    // Both the dialog and TFileAssociations are keyed on this path; the second test shows that
    // associations made under it are not seen under another path.
    const QString m_program = QStringLiteral("/opt/levymarch/bin/levymarch");
};

TEST_F(FileAssociationsDialogTest, ListsTheTwelveKindsWithTheirTypesInOrder)
{
    TFileAssociationsDialog dialog(nullptr, m_program);
    EXPECT_EQ(dialog.windowTitle(), u"File Associations");
    const QTreeWidget *list = dialog.KindList();
    const std::vector<std::pair<const char *, const char *>> expected = {
        {"SCD", "Levymarch.Schedule"},          {"RTF", "Levymarch.Document"},
        {"PER", "Levymarch.Filing.Detail"},     {"LMF", "Levymarch.Form"},
        {"RPT", "Levymarch.Report"},            {"STF", "Levymarch.Schedule.Template"},
        {"WTF", "Levymarch.Document.Template"}, {"FTF", "Levymarch.Form.Template"},
        {"LMZ", "Levymarch.Zip.File"},          {"TSS", "Levymarch.Spreadsheet"},
        {"TST", "Levymarch.Spreadsheet.Template"}, {"TPD", "Levymarch.Credit.Schedule"},
    };
    // ASSERT rather than EXPECT, so the loop below never indexes past the end of expected.
    ASSERT_EQ(list->topLevelItemCount(), int(expected.size()));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        EXPECT_EQ(list->topLevelItem(i)->text(0), QLatin1String(expected[size_t(i)].first));
        EXPECT_EQ(list->topLevelItem(i)->text(1), QLatin1String(expected[size_t(i)].second));
    }
    // The fixture starts with no associations, so no row is checked.
    EXPECT_TRUE(Checked(list).isEmpty());
}

TEST_F(FileAssociationsDialogTest, OkAssociatesTheCheckedKindsAndTheWindowShowsThemNextTime)
{
    {
        // The inner scope destroys the dialog before the associations are read back, so the checks
        // below see only what Ok stored.
        TFileAssociationsDialog dialog(nullptr, m_program);
        // Rows 0 and 2 are SCD and PER in the order the first test fixes, which is why they match
        // Kinds()[0] and Kinds()[2] and the {SCD, PER} read back below.
        dialog.KindList()->topLevelItem(0)->setCheckState(0, Qt::Checked);
        dialog.KindList()->topLevelItem(2)->setCheckState(0, Qt::Checked);
        // Shown first so the mouse click reaches a visible button.
        dialog.show();
        auto *buttons = dialog.findChild<QDialogButtonBox *>();
        QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
        EXPECT_EQ(ok->text(), u"Ok");
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    const TFileAssociations associations(m_program);
    EXPECT_TRUE(associations.IsAssociated(TFileAssociations::Kinds()[0]));
    EXPECT_TRUE(associations.IsAssociated(TFileAssociations::Kinds()[2]));
    EXPECT_FALSE(associations.IsAssociated(TFileAssociations::Kinds()[1]));

    TFileAssociationsDialog again(nullptr, m_program);
    EXPECT_EQ(Checked(again.KindList()), (QStringList{"SCD", "PER"}));
    // A different program path sees none of the kinds checked for m_program.
    TFileAssociationsDialog other(nullptr, QStringLiteral("/usr/bin/other"));
    EXPECT_TRUE(Checked(other.KindList()).isEmpty());
}

TEST_F(FileAssociationsDialogTest, DontAskAgainIsKeptAtOnceEvenWhenCancelled)
{
    ASSERT_FALSE(TFileAssociations::DontAskAgain());
    TFileAssociationsDialog dialog(nullptr, m_program);
    dialog.show();
    auto *dontAsk = dialog.findChild<QCheckBox *>(QStringLiteral("AskForAssociations"));
    ASSERT_NE(dontAsk, nullptr);
    EXPECT_EQ(dontAsk->text(), u"Don't ask again");
    // Clicks 6 pixels in from the left edge and halfway down the box, near the check indicator.
    QTest::mouseClick(dontAsk, Qt::LeftButton, {}, QPoint(6, dontAsk->height() / 2));
    EXPECT_TRUE(TFileAssociations::DontAskAgain());
    // Cancelling must leave the flag as the click already stored it.
    dialog.reject();
    EXPECT_TRUE(TFileAssociations::DontAskAgain());
    EXPECT_TRUE(m_messages.errors.isEmpty());
}

} // namespace
