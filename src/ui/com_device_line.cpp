#include "ui/com_device_line.h"

namespace pellor {

namespace {

QString AccessText(TDeviceAccess access, bool chinese)
{
    switch (access) {
    case TDeviceAccess::Present:
        return chinese ? QString::fromUtf8("存在") : QStringLiteral("present");
    case TDeviceAccess::Missing:
        return chinese ? QString::fromUtf8("不存在") : QStringLiteral("missing");
    case TDeviceAccess::NoPermission:
        return chinese ? QString::fromUtf8("无访问权限：请将用户加入 dialout 组")
                       : QStringLiteral("no permission: join the dialout group");
    case TDeviceAccess::NoDevice:
        break;
    }
    return chinese ? QString::fromUtf8("没有对应的设备") : QStringLiteral("no device has this name");
}

} // namespace

QString ComDeviceLine(const std::string& comName, const TComDevice& device, uint8_t language, bool portOpen)
{
    const bool chinese = language == 1;
    const QString dash = QStringLiteral(" \u2014 ");
    if (device.Access == TDeviceAccess::NoDevice)
        return QString::fromStdString(comName) + dash + AccessText(device.Access, chinese);
    // A link made in the app folder is named by its own short name, then where it leads.
    const QString shown = device.Target.empty()
                              ? QString::fromStdString(device.Path)
                              : QStringLiteral("dev/") + QString::fromStdString(comName) +
                                    QStringLiteral(" \u2192 ") + QString::fromStdString(device.Target);
    if (portOpen)
        return shown + dash + (chinese ? QString::fromUtf8("本程序已打开") : QStringLiteral("open in this monitor"));
    return shown + dash + AccessText(device.Access, chinese);
}

} // namespace pellor
