/*
 * Holds the two fixed tables of command window texts, one per language, and joins them into
 * kCommandTexts. Designated initialisers must follow the field order of TCommandTexts, and any
 * field left out would be a null pointer. Each table's placeholders must match the arg() calls
 * made on that field.
 */
#include "ui/commands/command_texts.h"

namespace pellor {

namespace {

// InvalidTestTime and PortClosed carry the same English text in both tables.
const TCommandTexts kChinese{
    .TestCaption = "电池自检",
    .TestTimeLabel = "自检时间（秒）",
    .TestButton = "电池自检",
    .CancelTestButton = "取消自检",
    .InvalidTestTime = "[Battery Test Time] value is invalid",
    .ControlCaption = "用户控制",
    .ControlPanel = "遥控",
    .OnItem = "开机",
    .OffItem = "关机",
    .SureButton = "确定",
    .TurnOffQuestion = "确定关闭设备 %1（地址 %2）的输出吗？\n负载将失去供电。",
    .Queued = "命令已排队，等待发送到设备 %1。",
    .Sent = "命令已发送到设备 %1。",
    .DroppedPortClosed = "发往设备 %1 的命令已取消：串口已关闭。",
    .DroppedTooLate = "发往设备 %1 的命令已取消：10 秒内未能发出。",
    .PortClosed = "Serial Port Off",
    .NoUnitSelected = "请先在设备树中选择一台设备。",
    .NotModbus = "未发送：只有 Modbus 协议的设备接受命令。",
    .PasswordInvalid = "密码无效",
    .PasswordName = "密码",
    .Yes = "是",
    .No = "否",
};

// Field for field, this follows kChinese; the %1 and %2 placeholders sit in the same fields.
const TCommandTexts kEnglish{
    .TestCaption = "Battery Test",
    .TestTimeLabel = "Test Time(Sec)",
    .TestButton = "Battery Test",
    .CancelTestButton = "Cancel Test",
    .InvalidTestTime = "[Battery Test Time] value is invalid",
    .ControlCaption = "Remote Control",
    .ControlPanel = "Turn  On/Off  UPS",
    .OnItem = "On",
    .OffItem = "Off",
    .SureButton = "OK",
    .TurnOffQuestion = "Turn off the output of %1 (address %2)?\nThe load loses its supply.",
    .Queued = "Command queued for unit %1.",
    .Sent = "Command sent to unit %1.",
    .DroppedPortClosed = "Command for unit %1 dropped: the port closed.",
    .DroppedTooLate = "Command for unit %1 dropped: it could not go out within 10 s.",
    .PortClosed = "Serial Port Off",
    .NoUnitSelected = "Select a unit in the tree first.",
    .NotModbus = "Not sent: only units on the Modbus protocol take commands.",
    .PasswordInvalid = "Password is invalid.",
    .PasswordName = "Password",
    .Yes = "Yes",
    .No = "No",
};

} // namespace

// English is given first, Chinese second.
const TBilingual<TCommandTexts> kCommandTexts{kEnglish, kChinese};

} // namespace pellor
