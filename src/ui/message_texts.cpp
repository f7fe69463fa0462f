#include "ui/message_texts.h"

namespace pellor {

std::array<QString, kMessageTextCount> MessageTexts;

namespace {

struct MessagePair
{
    MessageTextIndex index;
    const char* chinese;
    const char* english;
};

constexpr MessagePair kMessages[] = {
    {kMsgOpenCom, "开启串口", "Open COM"},
    {kMsgCloseCom, "关闭串口", "Close COM"},
    {kMsgPortIsLink, "  已开启", " is Link"},
    {kMsgComClosed, "串口已关闭", "COM is closed"},
    {kMsgOpenPortError, "开启串口时出错,请检查串口设置!",
     "There was an error to open serial port,please check the serial port settings !"},
    {kMsgNoSupply, "均不供电", "No Supply"},
    {kMsgMainsSupply, "市电供电", "Mains Supply"},
    {kMsgBatterySupply, "电池供电", "Battery Supply"},
    {kMsgInverterSupply, "逆变供电", "Inverter Supply"},
    {kMsgBypassSupply, "旁路供电", "Bypass Supply"},
    {kMsgEcoSupply, "ECO", "ECO"},
    {kMsgJointSupply, "联合供电", "Joint Power Supply"},
    {kMsgPortRetrying, "%2 秒后重连%1", "Retrying %1 in %2 s"},
};

}  // namespace

void FillMessageTexts(uint8_t language)
{
    MessageTexts.fill(QString());
    for (const MessagePair& m : kMessages)
        MessageTexts[m.index] = QString::fromUtf8(language == 1 ? m.chinese : m.english);
}

}  // namespace pellor
