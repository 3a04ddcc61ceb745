#pragma once

#include <QTemporaryDir>

namespace lm::test {

// The folders a test program runs in, for the whole run: the program folder
// (LEVYMARCH_HOME, not made), the user's base folders (XDG_DATA_HOME, XDG_CONFIG_HOME,
// XDG_CACHE_HOME, a private XDG_RUNTIME_DIR) and HOME all point into one fresh
// temporary folder, removed at the end. Whatever the machine holds, no test
// (nor a program a test starts, which inherits them) reads or writes the
// folders of the user who runs it.
class TTestFolders
{
public:
    TTestFolders();
    TTestFolders(const TTestFolders &) = delete;
    TTestFolders &operator=(const TTestFolders &) = delete;

    // False, after saying why on stderr, when a folder could not be made.
    bool IsReady() const { return m_ready; }

private:
    QTemporaryDir m_root;
    bool m_ready = false;
};

} // namespace lm::test
