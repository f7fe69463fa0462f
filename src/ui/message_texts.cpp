/*
 * Holds the shared message strings and fills them from a table of English and Chinese pairs keyed
 * by MessageTextIndex. For each pair, the entry receives PickText's choice for the language.
 */
#include "ui/message_texts.h"

#include "ui/common/pick_text.h"

namespace pellor {

std::array<QString, kMessageTextCount> MessageTexts;

namespace {

struct MessagePair
{
    MessageTextIndex Index;
    TText Text;
};

// The placeholders are numbered, so a translation may put them in a different order, as the retry
// message does.
constexpr MessagePair kMessages[] = {
    {kMsgOpenCom, {"Open COM", "开启串口"}},
    {kMsgCloseCom, {"Close COM", "关闭串口"}},
    {kMsgPortIsLink, {" is Link", "  已开启"}},
    {kMsgComClosed, {"COM is closed", "串口已关闭"}},
    {kMsgOpenPortError,
     {"There was an error to open serial port,please check the serial port settings !", "开启串口时出错,请检查串口设置!"}},
    {kMsgNoSupply, {"No Supply", "均不供电"}},
    {kMsgMainsSupply, {"Mains Supply", "市电供电"}},
    {kMsgBatterySupply, {"Battery Supply", "电池供电"}},
    {kMsgInverterSupply, {"Inverter Supply", "逆变供电"}},
    {kMsgBypassSupply, {"Bypass Supply", "旁路供电"}},
    {kMsgEcoSupply, {"ECO", "ECO"}},
    {kMsgJointSupply, {"Joint Power Supply", "联合供电"}},
    {kMsgPortRetrying, {"Retrying %1 in %2 s", "%2 秒后重连%1"}},
};

}  // namespace

void FillMessageTexts(TLanguage language)
{
    // Clearing first leaves every index without a pair empty, and drops anything left from the
    // previous language.
    MessageTexts.fill(QString());
    for (const MessagePair& m : kMessages)
        MessageTexts[m.Index] = PickText(m.Text, language);
}

}  // namespace pellor
