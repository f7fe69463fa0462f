/*
 * Builds the one-line description of the device behind a COM name. The line starts with the name,
 * the device path, or a link with its target. It ends with either the access state or a note that
 * this program has the port open, each phrase picked for the given language.
 */
#include "ui/com_device_line.h"
#include "ui/common/pick_text.h"

namespace pellor {

namespace {

// NoDevice breaks out of the switch to the last return, which also catches any value the switch
// does not name.
QString AccessText(TDeviceAccess access, TLanguage language)
{
    switch (access) {
    case TDeviceAccess::Present:
        return PickText({"present", "存在"}, language);
    case TDeviceAccess::Missing:
        return PickText({"missing", "不存在"}, language);
    case TDeviceAccess::NoPermission:
        return PickText({"no permission: join the dialout group", "无访问权限：请将用户加入 dialout 组"},
                        language);
    case TDeviceAccess::NoDevice:
        break;
    }
    return PickText({"no device has this name", "没有对应的设备"}, language);
}

} // namespace

QString ComDeviceLine(const std::string& comName, const TComDevice& device, TLanguage language, bool portOpen)
{
    const QString dash = QStringLiteral(" \u2014 ");
    // With no device there is no path to show, so the COM name itself leads.
    if (device.Access == TDeviceAccess::NoDevice)
        return QString::fromStdString(comName) + dash + AccessText(device.Access, language);
    // A link made in the app folder is named by its own short name, then where it leads.
    const QString shown = device.Target.empty()
                              ? QString::fromStdString(device.Path)
                              : QStringLiteral("dev/") + QString::fromStdString(comName) +
                                    QStringLiteral(" \u2192 ") + QString::fromStdString(device.Target);
    // An open port takes the place of the access state, since this program itself holds the
    // device.
    if (portOpen)
        return shown + dash + PickText({"open in this monitor", "本程序已打开"}, language);
    return shown + dash + AccessText(device.Access, language);
}

} // namespace pellor
