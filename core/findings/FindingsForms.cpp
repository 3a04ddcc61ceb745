/*
 * Holds the registered form processor in a file-local pointer, which stays null until
 * SetFindingsFormProcessor is called.
 */
#include "findings/FindingsForms.h"

namespace lm {

namespace {

IFindingsFormProcessor *g_processor = nullptr;

} // namespace

void SetFindingsFormProcessor(IFindingsFormProcessor *processor)
{
    g_processor = processor;
}

IFindingsFormProcessor *FindingsFormProcessor()
{
    return g_processor;
}

} // namespace lm
