#pragma once
// The three vertical segmented load bars (phases A, B, C) with their title, the 100 % and
// 150 % marks and the phase captions, painted as one widget.
#include <QWidget>
#include <array>
#include <cstdint>

namespace pellor {

class TLoadBarPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TLoadBarPanel(QWidget* parent = nullptr);

    // Sets the bar of one phase (0 A, 1 B, 2 C) to a load in percent, as it is.
    void setLoad(int phase, double loadPct);
    double load(int phase) const { return m_load.at(phase); }

    // Title and captions in the language of the Language setting (1 Chinese).
    void applyLanguage(uint8_t language);
    QString title() const { return m_title; }
    QString caption(int phase) const { return m_captions.at(phase); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::array<double, 3> m_load{};
    QString m_title;
    std::array<QString, 3> m_captions;
};

}  // namespace pellor
