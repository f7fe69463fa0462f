#pragma once
// The decisions of the main window's refresh cycle, kept apart from the widgets: what a tree
// node shows, the supply texts, the status words, the alarm lines, the diagnostic read-outs.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "protocol/device_record.h"

namespace pellor {

// Tree node images.
enum NodeImage : int {
    kImageOffline = 0,   // not communicating, lost, or the port is closed
    kImageNormal = 1,    // communicating without alarm
    kImageAlarm = 2,     // alarm, fault mode, or communication error
    kImagePage = 3,      // the two page nodes under a device
};

struct NodeUpdate
{
    int image;
    QString text;
    bool clearValues;   // the device stopped communicating: its shown values are cleared
};

// What a device node becomes at a full refresh; nothing when its link state is unknown.
std::optional<NodeUpdate> DeviceNodeUpdate(const QString& name, bool portOpen, const DeviceRecord& rec);

// Supply rows; nothing for a value outside the known ones (the row keeps its text).
std::optional<QString> InputSupplyText(uint8_t inputSupply);
std::optional<QString> UpsSupplyText(uint8_t upsSupply, int32_t setMode);

// "1A2B-00FF": a pair of raw status words in upper-case hex.
QString StatusWordPair(uint16_t first, uint16_t second);
// SysState and SysAlarm as hex, for a protocol that shows them; empty for the others.
QString SysWordText(uint16_t word, uint8_t protocol);   // the stored `Protocol` value

// The lines of the alarm box, in the order of the record's alarm list.
QStringList AlarmBoxLines(const DeviceRecord& rec);

// The user-settings, control, battery-test and on/off entries exist only for a protocol that
// takes commands (the stored `Protocol` value).
bool ModbusMenusVisible(uint8_t protocol);

// The port button opens the port when it shows the "open" caption, and closes it otherwise.
bool PortButtonOpens(const QString& caption);

// Status panel 1 and the port button caption for a port state. The device the open port holds,
// when known, follows the name, so the panel says what was really opened.
QString PortPanelText(bool portOpen, const QString& comName, const QString& device = QString());
QString PortButtonCaption(bool portOpen);

// Diagnostic read-outs shown while DebugShow is set.
QString DevIdText(uint8_t currentAddress, const DeviceRecord& current, uint8_t selectedAddress,
                  const DeviceRecord& selected);
QString UpsStateText(const DeviceRecord& rec);

}  // namespace pellor

namespace pellor {

// How a supply text reads at a glance: the tone of its marker.
enum class SupplyTone { None, Normal, Warning };
SupplyTone InputSupplyTone(uint8_t inputSupply);
SupplyTone UpsSupplyTone(uint8_t upsSupply, int32_t setMode);

// The three diagnostic boxes beside the tree.
QString TreeDataText(int position, const QString& name, uint8_t address, int32_t nodeIndex);
QString ArrEqText(uint8_t selDevAddr, uint8_t recordAddress, std::optional<int32_t> selectedNode);
QString NodeReadoutText(int32_t idxSelNode, uint8_t selDevAddr);

}  // namespace pellor
