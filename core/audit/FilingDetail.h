#pragma once

#include <QString>

// The filing detail schedules of an audit ("<base>.PER", made from PENALTY.ATF)
// and the files of the audit folder that are written like them. The operations
// on one audit are TAudit's: CreateFilingDetail, RebuildFilingDetail, ...
namespace lm {

class TSchedule;

// True for the file names "<base>.<ext>" and "<base> [<suffix>].<ext>" (without
// regard to case): the files of one audit, and not those of an audit whose
// name merely begins with the same letters.
bool IsAuditFileName(const QString &fileName, const QString &base, const QString &extension);

// A template of the state system folder ("PENALTY.ATF", "CREDITS.ATF"); false
// after the message of a missing or unreadable one.
bool LoadStateTemplate(const QString &name, TSchedule &schedule);

// Writes a schedule of an audit folder through its ".LM$" file and commits it,
// with backups as configured, then reports the change; false after a message.
// A write that failed leaves no temporary file; one that could not be committed
// stays for the recovery at the next opening of the folder.
bool SaveFolderSchedule(TSchedule &schedule, const QString &path);

} // namespace lm
