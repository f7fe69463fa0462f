#pragma once
// The small window that shows how far a grid export has got. It repaints at most every 50 ms,
// so calling UpdateProgress once per row costs next to nothing.
#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace pellor {

class TfrmProgress : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRepaintMs = 50;

    explicit TfrmProgress(QWidget* parent = nullptr);

    // A position beyond total counts as total. The window shows the first call, the last
    // (position reaching total) and otherwise at most one call every kRepaintMs.
    void UpdateProgress(int position, int total);

private:
    void Paint();

    QLabel* StaticText1 = nullptr;

    QProgressBar* FBar = nullptr;
    QLabel* FCount = nullptr;
    QElapsedTimer FSincePaint;
    int FPosition = 0;
    int FTotal = 0;
};

} // namespace pellor
