/*
 * Keeps the process-wide registry of folder clients and file-change listeners in two globals.
 * Clients are looked up and notified in registration order. Listeners are kept under the id
 * AddFileChangeListener hands out and are called in increasing id order.
 */
#include "audit/FolderClients.h"

#include <algorithm>
#include <map>

namespace lm {

namespace {

std::vector<IFolderClient *> g_clients;
std::map<int, TFileChangeListener> g_listeners;
int g_nextListener = 1;

} // namespace

void RegisterFolderClient(IFolderClient *client)
{
    // A client registered twice stays once, at its first position.
    if (std::find(g_clients.begin(), g_clients.end(), client) == g_clients.end())
        g_clients.push_back(client);
}

void UnregisterFolderClient(IFolderClient *client)
{
    std::erase(g_clients, client);
}

const std::vector<IFolderClient *> &FolderClients()
{
    return g_clients;
}

IFolderClient *FolderClientFor(FileKind kind)
{
    for (IFolderClient *client : g_clients)
        if (client->HandlesKind(kind))
            return client;
    return nullptr;
}

void NotifyFolderClosed()
{
    // A copy: a client may unregister itself.
    const std::vector<IFolderClient *> clients = g_clients;
    for (IFolderClient *client : clients)
        client->FolderClosed();
}

void NotifyFileChanged(const QString &path)
{
    // A copy: a listener may remove itself.
    const std::map<int, TFileChangeListener> listeners = g_listeners;
    for (const auto &[id, listener] : listeners)
        listener(path);
}

int AddFileChangeListener(TFileChangeListener listener)
{
    g_listeners.emplace(g_nextListener, std::move(listener));
    // Ids start at 1 and each call takes the next one; removing a listener does not free its id
    // for reuse.
    return g_nextListener++;
}

void RemoveFileChangeListener(int id)
{
    g_listeners.erase(id);
}

} // namespace lm
