#pragma once
// What the main window needs of the serial port's owner: its state and the two port commands.
namespace pellor {

class TPortAccess
{
public:
    virtual ~TPortAccess() = default;
    virtual bool IsCommOpen() const = 0;
    // Throws when the port cannot be opened; the message tells why.
    virtual void OpenCommPort() = 0;
    virtual void CloseCommPort() = 0;
};

}  // namespace pellor
