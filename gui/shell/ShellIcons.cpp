/*
 * Maps shell icon kinds and file kinds to icons. Each shell icon has a desktop theme name that is
 * tried first and a Qt standard pixmap used when the current theme lacks that name. FileKindIcon
 * folds the many file kinds onto a few shell icons and goes through the same lookup.
 */
#include "shell/ShellIcons.h"

#include <QApplication>
#include <QStyle>

namespace lm {

namespace {

struct TIconSource
{
    const char *themeName;
    QStyle::StandardPixmap fallback;
};

TIconSource SourceOf(TShellIcon icon)
{
    switch (icon) {
    case TShellIcon::TreeGroup:
        return {"folder-documents", QStyle::SP_DirHomeIcon};
    case TShellIcon::AuditFolder:
        return {"folder", QStyle::SP_DirIcon};
    case TShellIcon::FileGroup:
        return {"folder-open", QStyle::SP_DirOpenIcon};
    case TShellIcon::Schedule:
        return {"x-office-spreadsheet", QStyle::SP_FileDialogDetailedView};
    case TShellIcon::Document:
        return {"x-office-document", QStyle::SP_FileIcon};
    case TShellIcon::Spreadsheet:
        // Spreadsheet shares its theme name with Schedule, so under a theme the two look alike and
        // differ only in the fallback pixmap.
        return {"x-office-spreadsheet", QStyle::SP_FileDialogListView};
    case TShellIcon::Report:
        return {"document-print-preview", QStyle::SP_FileDialogContentsView};
    case TShellIcon::File:
        return {"text-x-generic", QStyle::SP_FileIcon};
    case TShellIcon::Configuration:
        return {"preferences-system", QStyle::SP_ComputerIcon};
    case TShellIcon::Browse:
        return {"document-open", QStyle::SP_DirOpenIcon};
    case TShellIcon::Close:
        return {"window-close", QStyle::SP_TitleBarCloseButton};
    case TShellIcon::Open:
        return {"document-open", QStyle::SP_DialogOpenButton};
    case TShellIcon::New:
        return {"document-new", QStyle::SP_FileDialogNewFolder};
    case TShellIcon::Help:
        return {"help-browser", QStyle::SP_DialogHelpButton};
    }
    // Reached only for a value outside the listed enumerators, such as a cast integer; it gives
    // the same icon as File.
    return {"text-x-generic", QStyle::SP_FileIcon};
}

} // namespace

QIcon ShellIcon(TShellIcon icon)
{
    const TIconSource source = SourceOf(icon);
    const QString name = QLatin1String(source.themeName);
    // Theme availability is checked on every call, so a theme change shows up on the next lookup.
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return QApplication::style()->standardIcon(source.fallback);
}

QIcon FileKindIcon(FileKind kind)
{
    switch (kind) {
    case fkSchedule:
    case fkFilingDetail:
    case fkTaxPaid:
    case fkScheduleTemplate:
    case fkSystemTable:
    case fkReportTemplate:
        return ShellIcon(TShellIcon::Schedule);
    case fkDocument:
    case fkDocumentTemplate:
    case fkForm:
    case fkFormTemplate:
        return ShellIcon(TShellIcon::Document);
    case fkWorksheet:
    case fkWorksheetTemplate:
        return ShellIcon(TShellIcon::Spreadsheet);
    case fkReport:
    case fkPdf:
        return ShellIcon(TShellIcon::Report);
    // Kinds not listed above get the generic File icon.
    default:
        return ShellIcon(TShellIcon::File);
    }
}

} // namespace lm
