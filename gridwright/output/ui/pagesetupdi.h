#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>

class QLineEdit;

namespace Ui {
class TPageSetupDi;
}

// The four page margins, in centimetres. Lives for the whole run; OK
// stores the margins in the main window and its settings.
class TPageSetupDi : public QDialog
{
    Q_OBJECT

public:
    explicit TPageSetupDi(QWidget *parent = nullptr);
    ~TPageSetupDi() override;

    // Top, bottom, left, right: hundredths of a millimetre.
    using Margins = std::array<std::int32_t, 4>;
    void setMargins(const Margins &margins);
    // What OK took from the edits.
    const Margins &margins() const { return m_margins; }

    // OK: takes the four edits in order; the first that is no margin is
    // reported and gets the focus, and the dialog stays open.
    void CheckValues();
    std::int32_t GetMargin(int index) const { return m_margins[std::size_t(index)]; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *edit(int index) const;

    std::unique_ptr<Ui::TPageSetupDi> ui;
    Margins m_margins { 2500, 2300, 2400, 2300 };
};
