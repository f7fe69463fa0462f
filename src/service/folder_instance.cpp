#include "service/folder_instance.h"

#include <QSocketNotifier>
#include <cstdint>
#include <cstdio>

#include "platform/single_instance.h"

namespace pellor {

std::string TFolderInstance::Title(const std::string& appFolder)
{
    // A socket name holds about a hundred bytes, a folder path may not fit: FNV-1a of the path.
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : appFolder) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return std::string("Pellor 5000 folder ") + hex;
}

TFolderInstance::TFolderInstance(const std::string& appFolder, QObject* parent)
    : QObject(parent), FListener(std::make_unique<InstanceListener>(Title(appFolder)))
{
    if (!FListener->IsListening())
        return;
    // Nobody is brought forward here: a caller is only let in and sent away, so it never waits
    // for an answer in a full backlog.
    FNotifier = new QSocketNotifier(FListener->Fd(), QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] { FListener->Accept(); });
}

TFolderInstance::~TFolderInstance()
{
    delete FNotifier;
}

bool TFolderInstance::IsListening() const
{
    return FListener->IsListening();
}

}  // namespace pellor
