/*
 * Sets the unchanging line options at construction, then each Open writes the engine's settings
 * into the component before opening it.
 */
#include "engine/comm_port_link.h"

namespace pellor {

TCommPortLink::TCommPortLink(TComm& comm) : Comm(comm)
{
    Comm.SetOutx_XonXoffFlow(false);
    Comm.SetInx_XonXoffFlow(false);
    Comm.SetReadIntervalTimeout(300);
}

void TCommPortLink::Open(const PortConfig& config)
{
    Comm.SetCommName(config.DevicePath);
    Comm.SetBaudRate(config.BaudRate);
    Comm.SetReadIntervalTimeout(config.ReadIntervalTimeout);
    Comm.SetStopBits(config.TwoStopBits ? TStopBits::_2 : TStopBits::_1);
    Comm.OpenPort();
}

} // namespace pellor
