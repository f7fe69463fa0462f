/*
 * Adapts the communication host to the port interface the main window uses, forwarding each call
 * to the host or to its poll engine.
 */
#pragma once
// The communication host as the main window sees its port.
#include "service/comm_host.h"
#include "ui/common/port_access.h"

namespace pellor {

class TFrmComPort : public TPortAccess
{
public:
    explicit TFrmComPort(TCommHost& com) : FCom(com) {}
    bool IsCommOpen() const override { return FCom.IsCommOpen(); }
    void OpenCommPort() override { FCom.OpenCommPort(); }
    void CloseCommPort() override { FCom.CloseCommPort(); }
    // Gives -1 when no reconnect is pending, otherwise the engine's countdown in seconds.
    int32_t ReconnectSeconds() const override
    {
        return FCom.Engine().Reconnecting() ? FCom.Engine().SecondsToReconnect() : -1;
    }
    int32_t* DebugVars() override { return FCom.Engine().DebugVars.data(); }
    void SetSearchHooks(TSearchHooks* hooks) override { FCom.Engine().SearchHooks = hooks; }
    // Reports a device only while the port is open or a reconnect is pending; with both false it
    // gives none.
    std::optional<TPortDevice> PortDevice() const override
    {
        const TPollEngine& engine = FCom.Engine();
        if (!engine.IsCommOpen() && !engine.Reconnecting())
            return std::nullopt;
        return engine.PortDevice();
    }

private:
    // Held by reference, so the host must outlive this object.
    TCommHost& FCom;
};

}  // namespace pellor
