#pragma once

#include "findings/FindingsMatrix.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace lm {

// What one computation of an audit's findings builds: the tax keys and summary
// groups met, and per filing period the amounts of each. Period p is row p + 1
// of the audit's filing detail schedule.
//
// A tax key is the upper-cased tax code padded with blanks to 5 characters and
// followed by the rate category (6 characters); codes from forms are keys as
// typed. Adding a key or a group appends a zero column to every matrix of its
// kind, the per-schedule ones included.
class TFindingsState
{
public:
    // Empties the lists and sizes every matrix to `periods` periods and the
    // per-schedule matrices to `schedules` schedules.
    void Reset(int periods, int schedules);
    int PeriodCount() const { return m_periodCount; }
    int ScheduleCount() const { return int(ScheduleKeyMeasure.size()); }

    const QStringList &KeyList() const { return m_keys; }
    int KeyIndex(const QString &key) const;  // -1 when not met
    int AddKey(const QString &key);          // the index, appended when new
    const QStringList &GroupList() const { return m_groups; }
    int GroupIndex(const QString &group) const; // -1 when not met
    int AddGroup(const QString &group);         // the index, appended when new

    // GroupTax - GroupCredit + GroupAdjTax: where interest, penalties and every summary start.
    long double NetTaxDue(int period, int group) const;

    // Period × key.
    TFindingsMatrix KeyMeasure, ScheduleMeasure, KeyCredit, KeyAdjTax, KeyAdjInterest, KeyAdjPenalty, KeyTax;
    TFindingsMatrix DistTax, DistInterest, DistRefundInterest, DistPenalty;
    // Period × group.
    TFindingsMatrix GroupTax, GroupMeasure, GroupCredit, GroupAdjTax, GroupAdjInterest, GroupAdjPenalty;
    TFindingsMatrix GroupInterest, GroupRefundInterest, GroupPenalty;
    // Per schedule used, in "Schedules Used" order.
    std::vector<TFindingsMatrix> ScheduleKeyMeasure; // period × key
    std::vector<TFindingsMatrix> ScheduleGroupMeasure; // period × group
    // Per group: period × filing detail column (column c of the schedule is c - 1).
    std::vector<TFindingsMatrix> PenaltyColumnAmounts;

    // Copies the full pass keeps for the contested or uncontested second pass.
    TFindingsMatrix FullNetTaxDue, FullGroupPenalty;
    std::vector<TFindingsMatrix> FullPenaltyColumnAmounts;
    QStringList FullGroupList;

private:
    std::vector<TFindingsMatrix *> KeyMatrices();
    std::vector<TFindingsMatrix *> GroupMatrices();

    int m_periodCount = 0;
    QStringList m_keys;
    QHash<QString, int> m_keyIndex;
    QStringList m_groups;
    QHash<QString, int> m_groupIndex;
};

} // namespace lm
