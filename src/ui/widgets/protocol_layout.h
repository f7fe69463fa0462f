#pragma once
// How the main window adapts to the configured device protocol: the protocol number label,
// the battery panels and whether the sketch page can be reached. The decision is a plain
// function; ApplyProtocolLayout puts it on the widgets.
#include <QString>
#include <cstdint>

class QLabel;
class QTabWidget;
class QWidget;

namespace pellor {

struct ProtocolLayout
{
    QString ProtocolLabel;
    bool ChangesPanels = false;  // false: only the label changes, panels and tabs stay as they are
    bool BattCapacityVisible = true;
    bool BackupTimeVisible = true;
    bool TabsReachable = true;  // false: only the data page can be reached, and it is shown
};

ProtocolLayout ProtocolLayoutFor(int protocol);

// The widgets the layout acts on; any of them may be null.
struct ProtocolLayoutTargets
{
    QLabel* lblProtocol = nullptr;
    QWidget* battCapacityPanel = nullptr;
    QWidget* backupTimePanel = nullptr;
    QTabWidget* pageControl2 = nullptr;  // data page and sketch page
    QWidget* dataPage = nullptr;
};

void ApplyProtocolLayout(const ProtocolLayoutTargets& targets, int protocol);

}  // namespace pellor
