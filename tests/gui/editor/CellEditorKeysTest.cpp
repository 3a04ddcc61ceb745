/*
 * Sends synthetic keyboard events to a TScheduleGrid over a one-row schedule and checks that typed
 * text reaches the cell editor whole. This includes keys sent with Shift, AltGr or Ctrl+Alt held,
 * and bare modifier keys that must add nothing. Each TTypingCase pairs a list of strokes with the
 * text they should produce. The parameterised suite replays each case twice: once into an editor
 * opened beforehand, and once onto the grid itself, where typing must open the editor. In both
 * runs Return commits, and the committed text is read back from the schedule. A separate test
 * types a formula into the numeric column and checks the value worked out on commit.
 */
#include "editor/ScheduleGrid.h"
#include "schedule/Schedule.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace lm {
namespace {

using namespace Qt::StringLiterals;

// Column numbers as the schedule counts them, starting at 1, in the order SetUp adds the two
// columns.
enum TestColumn { kText = 1, kAmount = 2 };

// One key as a keyboard delivers it: the key, the modifiers held and the text it types.
struct TStroke
{
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    QString Text;
};

// Name becomes the suffix of each parameterised test name, so it must be unique across cases and
// made of letters, digits and underscores.
struct TTypingCase
{
    const char *Name;
    std::vector<TStroke> Strokes;
    QString Expected;
};

// Qt names no key for the euro sign: the keyboard reports its code point.
constexpr Qt::Key kEuroSign = Qt::Key(0x20AC);
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
// Strokes carrying this flag get an AltGr press before them and an AltGr release after them in
// Stroke.
constexpr Qt::KeyboardModifiers kAltGr = Qt::GroupSwitchModifier;
// AltGr as Windows reports it.
constexpr Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;

TStroke Plain(Qt::Key key, const QString &text) { return {key, kNone, text}; }
TStroke Shifted(Qt::Key key, const QString &text) { return {key, kShift, text}; }
// A modifier key pressed by itself carries no text, so it must leave the editor's text unchanged.
TStroke Alone(Qt::Key modifierKey) { return {modifierKey, kNone, QString()}; }

// Built once, on the first call, and returned by reference to ValuesIn. The first case ends with
// modifier keys pressed while other modifiers are held, such as Shift with Control down; only its
// seven letters may arrive. Both German AltGr cases expect the symbols even though AltGr or
// Ctrl+Alt is held.
const std::vector<TTypingCase> &TypingCases()
{
    static const std::vector<TTypingCase> cases = {
        {"ModifiersAloneBetweenLetters",
         {Alone(Qt::Key_Shift), Plain(Qt::Key_A, u"a"_s), Alone(Qt::Key_Shift), Plain(Qt::Key_B, u"b"_s),
          Alone(Qt::Key_Control), Plain(Qt::Key_C, u"c"_s), Alone(Qt::Key_Alt), Plain(Qt::Key_D, u"d"_s),
          Alone(Qt::Key_AltGr), Plain(Qt::Key_E, u"e"_s), Alone(Qt::Key_Meta), Plain(Qt::Key_F, u"f"_s),
          {Qt::Key_Shift, Qt::ControlModifier, QString()}, {Qt::Key_Alt, kShift, QString()},
          {Qt::Key_AltGr, kShift, QString()}, Plain(Qt::Key_G, u"g"_s)},
         u"abcdefg"_s},
        {"ShiftedLetters",
         {Shifted(Qt::Key_L, u"L"_s), Plain(Qt::Key_E, u"e"_s), Shifted(Qt::Key_V, u"V"_s),
          Shifted(Qt::Key_Y, u"Y"_s)},
         u"LeVY"_s},
        {"UsLayoutShiftedSymbols",
         {Shifted(Qt::Key_Ampersand, u"&"_s), Shifted(Qt::Key_Asterisk, u"*"_s), Shifted(Qt::Key_Dollar, u"$"_s),
          Shifted(Qt::Key_ParenLeft, u"("_s), Shifted(Qt::Key_ParenRight, u")"_s),
          Shifted(Qt::Key_QuoteDbl, u"\""_s), Shifted(Qt::Key_At, u"@"_s), Shifted(Qt::Key_Question, u"?"_s),
          Shifted(Qt::Key_Percent, u"%"_s), Shifted(Qt::Key_NumberSign, u"#"_s),
          Shifted(Qt::Key_Exclam, u"!"_s), Shifted(Qt::Key_Colon, u":"_s), Shifted(Qt::Key_Plus, u"+"_s)},
         u"&*$()\"@?%#!:+"_s},
        {"GermanLayoutShiftedSymbols",
         {Shifted(Qt::Key_QuoteDbl, u"\""_s), Shifted(Qt::Key_section, u"§"_s), Shifted(Qt::Key_Dollar, u"$"_s),
          Shifted(Qt::Key_Ampersand, u"&"_s), Shifted(Qt::Key_Slash, u"/"_s), Shifted(Qt::Key_ParenLeft, u"("_s),
          Shifted(Qt::Key_ParenRight, u")"_s), Shifted(Qt::Key_Equal, u"="_s),
          Shifted(Qt::Key_Question, u"?"_s), Shifted(Qt::Key_Asterisk, u"*"_s)},
         u"\"§$&/()=?*"_s},
        {"GermanLayoutLetters",
         {Plain(Qt::Key_Udiaeresis, u"ü"_s), Plain(Qt::Key_Odiaeresis, u"ö"_s), Plain(Qt::Key_Adiaeresis, u"ä"_s),
          Plain(Qt::Key_ssharp, u"ß"_s), Shifted(Qt::Key_Udiaeresis, u"Ü"_s), Shifted(Qt::Key_Odiaeresis, u"Ö"_s),
          Shifted(Qt::Key_Adiaeresis, u"Ä"_s)},
         u"üöäßÜÖÄ"_s},
        {"GermanLayoutAltGr",
         {{kEuroSign, kAltGr, u"€"_s}, {Qt::Key_At, kAltGr, u"@"_s}, {Qt::Key_BraceLeft, kAltGr, u"{"_s},
          {Qt::Key_BracketRight, kAltGr, u"]"_s}, {Qt::Key_Backslash, kAltGr, u"\\"_s}},
         u"€@{]\\"_s},
        {"GermanLayoutAltGrAsCtrlAlt",
         {{kEuroSign, kCtrlAlt, u"€"_s}, {Qt::Key_At, kCtrlAlt, u"@"_s},
          {Qt::Key_AsciiTilde, kCtrlAlt, u"~"_s}},
         u"€@~"_s},
    };
    return cases;
}

// A grid over a schedule of one blank row: a text column and an amount column.
class CellEditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The temporary directory must exist before its path is exported.
        ASSERT_TRUE(m_home.isValid());
        // Set before the grid is constructed, so the grid is built with this value already in
        // place.
        qputenv("LEVYMARCH_HOME", m_home.path().toLocal8Bit());
        TColumnDef text;
        text.DataType = ctText;
        text.Heading = QStringLiteral("Customer");
        text.Width = 30;
        m_schedule.AddColumn(text);
        TColumnDef amount;
        amount.DataType = ctNumeric;
        amount.Heading = QStringLiteral("Amount");
        amount.Width = 12;
        amount.Decimals = 2;
        amount.Justification = jRight;
        m_schedule.AddColumn(amount);
        int row = 0;
        // The single blank row appended here is the one the tests address as row 1.
        m_schedule.AppendRow(row);
        // Clears the modified flag so that building the columns and row does not count as an edit.
        m_schedule.SetModified(false);
        m_grid = std::make_unique<TScheduleGrid>();
        m_grid->resize(640, 300);
        m_grid->SetSchedule(&m_schedule);
        m_grid->show();
        m_grid->activateWindow();
        // Setup fails if the grid never becomes the active window; focus is set only after
        // activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_grid.get()));
        m_grid->setFocus();
        // Starts in the text column's only row, so typed keys land in the text cell.
        m_grid->Model().SetCurrentCell(kText, 1);
    }

    // Presses and releases the key with its modifier keys around it, as a keyboard sends them.
    static void Stroke(QWidget *target, const TStroke &stroke)
    {
        const bool altGr = stroke.Modifiers.testFlag(Qt::GroupSwitchModifier);
        if (altGr)
            QTest::sendKeyEvent(QTest::Press, target, Qt::Key_AltGr, QString(), kNone);
        // Click sends a press and then a release, each with the stroke's text and modifiers.
        QTest::sendKeyEvent(QTest::Click, target, stroke.Key, stroke.Text, stroke.Modifiers);
        if (altGr)
            QTest::sendKeyEvent(QTest::Release, target, Qt::Key_AltGr, QString(), kAltGr);
    }

    QTemporaryDir m_home;
    TSchedule m_schedule;
    // Declared after m_schedule so it is destroyed first, since SetUp gave the grid a pointer to
    // m_schedule.
    std::unique_ptr<TScheduleGrid> m_grid;
};

class CellEditorKeysTest : public CellEditorFixture, public ::testing::WithParamInterface<TTypingCase>
{
};

TEST_P(CellEditorKeysTest, KeysTypedIntoTheOpenEditorArriveWhole)
{
    // The editor is opened explicitly here; the second test relies on the typing itself to open
    // it.
    m_grid->OpenEditor();
    ASSERT_TRUE(m_grid->IsEditing());
    for (const TStroke &stroke : GetParam().Strokes)
        Stroke(m_grid->Editor(), stroke);
    // The editor's text is checked before Return, so a lost key shows up separately from a failed
    // commit.
    EXPECT_EQ(m_grid->Editor()->text(), GetParam().Expected);
    QTest::keyClick(m_grid->Editor(), Qt::Key_Return);
    // Return commits the edit and closes the editor; the schedule must then hold exactly the
    // expected text.
    EXPECT_FALSE(m_grid->IsEditing());
    EXPECT_EQ(m_schedule.GetCellText(kText, 1), GetParam().Expected);
}

TEST_P(CellEditorKeysTest, KeysTypedOnTheGridOpenTheEditorAndArriveWhole)
{
    // The strokes go to the grid, not the editor: the first key that types text must open the
    // editor and keep its own character, and modifier-only strokes must add nothing.
    for (const TStroke &stroke : GetParam().Strokes)
        Stroke(m_grid.get(), stroke);
    ASSERT_TRUE(m_grid->IsEditing());
    EXPECT_EQ(m_grid->Editor()->text(), GetParam().Expected);
    QTest::keyClick(m_grid.get(), Qt::Key_Return);
    EXPECT_FALSE(m_grid->IsEditing());
    EXPECT_EQ(m_schedule.GetCellText(kText, 1), GetParam().Expected);
}

// The lambda names each instance after its case, for example
// Layouts/CellEditorKeysTest.KeysTypedIntoTheOpenEditorArriveWhole/ShiftedLetters.
INSTANTIATE_TEST_SUITE_P(Layouts, CellEditorKeysTest, ::testing::ValuesIn(TypingCases()),
                         [](const ::testing::TestParamInfo<TTypingCase> &info) { return info.param.Name; });

using CellEditorAmountTest = CellEditorFixture;

// The asterisk of a formula comes with Shift held, on the main keys of a US keyboard.
TEST_F(CellEditorAmountTest, AFormulaTypedWithShiftEightIsWorkedOut)
{
    // Moves to the amount column, so the committed text is read as a number or formula rather than
    // stored as text.
    m_grid->Model().SetCurrentCell(kAmount, 1);
    const std::vector<TStroke> formula = {
        Plain(Qt::Key_1, u"1"_s),          Plain(Qt::Key_0, u"0"_s),      Plain(Qt::Key_0, u"0"_s),
        Shifted(Qt::Key_Asterisk, u"*"_s), Plain(Qt::Key_1, u"1"_s),      Plain(Qt::Key_Period, u"."_s),
        Plain(Qt::Key_0, u"0"_s),          Plain(Qt::Key_6, u"6"_s),
    };
    for (const TStroke &stroke : formula)
        Stroke(m_grid.get(), stroke);
    ASSERT_TRUE(m_grid->IsEditing());
    EXPECT_EQ(m_grid->Editor()->text(), u"100*1.06"_s);
    QTest::keyClick(m_grid.get(), Qt::Key_Return);
    // 100 * 1.06 = 106; EXPECT_NEAR allows for 1.06 having no exact binary form.
    EXPECT_NEAR(double(m_schedule.GetCellValue(kAmount, 1)), 106.0, 1e-9);
}

} // namespace
} // namespace lm
