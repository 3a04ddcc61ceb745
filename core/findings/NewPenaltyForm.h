#pragma once

#include <QString>
#include <QStringList>

namespace lm {

class TAudit;

// What the dialog asks for: a group's own filing detail, or a tax paid column.
enum class TNewPenaltyKind { FilingDetail, TaxPaid };

// The decisions of the new filing detail / new tax paid dialog, without the
// dialog: which audit, which code, whether "Create" may be pressed, and what
// "Create" makes. One form is kept for the program run, so the audit chosen
// last is offered again.
class TNewPenaltyForm
{
public:
    static QString Caption(TNewPenaltyKind kind);
    // The read-only information text, line by line.
    static QStringList InformationLines(TNewPenaltyKind kind);

    // Starts a new question: the audit chosen before stays chosen while it is
    // among `auditNames`, else the first is; the code is cleared.
    void Begin(TNewPenaltyKind kind, const QStringList &auditNames);
    TNewPenaltyKind Kind() const { return m_kind; }
    const QStringList &AuditNames() const { return m_auditNames; }
    QString AuditName() const { return m_auditName; }
    // Ignored for a name that is not in the list.
    void SelectAudit(const QString &auditName);
    QString Code() const { return m_code; }
    // Blanks around the code are dropped; control characters stay, to be refused by Create.
    void SetCode(const QString &code);
    bool CreateEnabled() const { return !m_code.isEmpty() && !m_auditName.isEmpty(); }

    // Makes the group's filing detail, or adds the code's column to the
    // audit's tax paid schedule; gives the file to open in the schedule
    // editor, or an empty text after a message (or when the editor kept the
    // tax paid file). The code becomes part of a file name or a heading as
    // typed: one holding "/", "\", "..", or a control character is refused.
    // Raises EFailure ("Error in periods") when the audit's periods give none.
    QString Create(TAudit &audit);

private:
    TNewPenaltyKind m_kind = TNewPenaltyKind::FilingDetail;
    QStringList m_auditNames;
    QString m_auditName;
    QString m_code;
};

} // namespace lm
