/*
 * Gives the abstract page base its constructor, which passes the parent on to QWidget.
 */
#include "common/WorkbenchPage.h"

namespace lm {

TWorkbenchPage::TWorkbenchPage(QWidget *parent) : QWidget(parent) {}

} // namespace lm
