/*
 * Builds the key and group indexes and keeps every matrix of a kind as wide as its list. Each kind
 * has a list for order and a hash for lookup. AddKey and AddGroup reach every matrix of their kind
 * through KeyMatrices and GroupMatrices, per-schedule ones included, and widen each by one column.
 * Reset must run first: it sets the period count that new columns take and sizes the per-schedule
 * vectors these lists walk.
 */
#include "findings/FindingsState.h"

namespace lm {

std::vector<TFindingsMatrix *> TFindingsState::KeyMatrices()
{
    std::vector<TFindingsMatrix *> matrices = {&KeyMeasure, &ScheduleMeasure, &KeyCredit, &KeyAdjTax,
                                               &KeyAdjInterest, &KeyAdjPenalty, &KeyTax, &DistTax,
                                               &DistInterest, &DistRefundInterest, &DistPenalty};
    // The per-schedule matrices are gathered afresh on each call, so the pointers always match the
    // vectors as Reset last sized them.
    for (auto &matrix : ScheduleKeyMeasure)
        matrices.push_back(&matrix);
    return matrices;
}

std::vector<TFindingsMatrix *> TFindingsState::GroupMatrices()
{
    std::vector<TFindingsMatrix *> matrices = {&GroupTax, &GroupMeasure, &GroupCredit, &GroupAdjTax,
                                               &GroupAdjInterest, &GroupAdjPenalty, &GroupInterest,
                                               &GroupRefundInterest, &GroupPenalty};
    for (auto &matrix : ScheduleGroupMeasure)
        matrices.push_back(&matrix);
    return matrices;
}

void TFindingsState::Reset(int periods, int schedules)
{
    m_periodCount = periods < 0 ? 0 : periods;
    m_keys.clear();
    m_keyIndex.clear();
    m_groups.clear();
    m_groupIndex.clear();
    // The vectors are sized before the matrix resets below, so the new per-schedule matrices are
    // in the lists and get their periods too.
    ScheduleKeyMeasure.assign(size_t(schedules < 0 ? 0 : schedules), TFindingsMatrix());
    ScheduleGroupMeasure.assign(ScheduleKeyMeasure.size(), TFindingsMatrix());
    for (TFindingsMatrix *matrix : KeyMatrices())
        matrix->Reset(m_periodCount);
    for (TFindingsMatrix *matrix : GroupMatrices())
        matrix->Reset(m_periodCount);
    // PenaltyColumnAmounts is emptied, not sized. The Full* copies are not touched here, so they
    // outlast a Reset.
    PenaltyColumnAmounts.clear();
}

int TFindingsState::KeyIndex(const QString &key) const
{
    return m_keyIndex.value(key, -1);
}

int TFindingsState::AddKey(const QString &key)
{
    // A key already met returns its old index and adds no column, so a duplicate never widens the
    // matrices.
    const int found = KeyIndex(key);
    if (found >= 0)
        return found;
    m_keys.append(key);
    // The index is the list position, so KeyList()[i] names column i of every key matrix.
    m_keyIndex.insert(key, int(m_keys.size()) - 1);
    for (TFindingsMatrix *matrix : KeyMatrices())
        matrix->AddColumn();
    return int(m_keys.size()) - 1;
}

int TFindingsState::GroupIndex(const QString &group) const
{
    return m_groupIndex.value(group, -1);
}

int TFindingsState::AddGroup(const QString &group)
{
    const int found = GroupIndex(group);
    if (found >= 0)
        return found;
    m_groups.append(group);
    m_groupIndex.insert(group, int(m_groups.size()) - 1);
    for (TFindingsMatrix *matrix : GroupMatrices())
        matrix->AddColumn();
    return int(m_groups.size()) - 1;
}

long double TFindingsState::NetTaxDue(int period, int group) const
{
    // For example, tax 100, credit 30 and adjustment 5 give 75. A period or group outside the
    // tables reads as 0.
    return GroupTax.At(period, group) - GroupCredit.At(period, group) + GroupAdjTax.At(period, group);
}

} // namespace lm
