#pragma once
// The start steps every run needs before the communication host, window or not: the Record and
// Backup folders, the settings file, the two log stores, the equipment list and the device
// table. The session owns the log stores and frees them when it goes, after the host has
// logged the program close.
#include <QStringList>

namespace pellor {

class TCoreSession
{
public:
    // Runs the steps. A folder, a settings file or an equipment file that cannot be had, a
    // setting with which nothing can be polled and the records an equipment list leaves out are
    // problems the run survives; each is listed in Problems().
    TCoreSession();
    ~TCoreSession();
    TCoreSession(const TCoreSession&) = delete;
    TCoreSession& operator=(const TCoreSession&) = delete;

    // Steps of the start that could not be done, one readable line each.
    const QStringList& Problems() const { return FProblems; }
    bool EquipmentLoaded() const { return FEquipmentLoaded; }

private:
    QStringList FProblems;
    bool FEquipmentLoaded = false;
};

}  // namespace pellor
