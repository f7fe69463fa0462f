#pragma once
// The communication window as the main window sees its port.
#include "ui/frm_com.h"
#include "ui/main_window/port_access.h"

namespace pellor {

class TFrmComPort : public TPortAccess
{
public:
    explicit TFrmComPort(TFrmCom& com) : FCom(com) {}
    bool IsCommOpen() const override { return FCom.IsCommOpen(); }
    void OpenCommPort() override { FCom.OpenCommPort(); }
    void CloseCommPort() override { FCom.CloseCommPort(); }
    int32_t ReconnectSeconds() const override
    {
        return FCom.Engine().Reconnecting() ? FCom.Engine().SecondsToReconnect() : -1;
    }
    int32_t* DebugVars() override { return FCom.Engine().DebugVars.data(); }
    void SetSearchHooks(TSearchHooks* hooks) override { FCom.Engine().SearchHooks = hooks; }

private:
    TFrmCom& FCom;
};

}  // namespace pellor
