#pragma once

#include "common/WorkbenchPage.h"

#include <QAction>
#include <QMenu>
#include <QString>

namespace lm::test {

// The action of a page's menu by its caption, as the user finds it: the menu
// is told it is about to show, so its items have their current state.
inline QAction *PageMenuAction(const TWorkbenchPage &page, const QString &menuCaption, const QString &caption)
{
    for (QMenu *menu : page.PageMenus()) {
        if (menu->title() != menuCaption)
            continue;
        emit menu->aboutToShow();
        for (QAction *action : menu->actions())
            if (action->text() == caption)
                return action;
    }
    return nullptr;
}

} // namespace lm::test
