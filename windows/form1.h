#pragma once

#include "profile/record.h"
#include "toolkit/fixedwindow.h"
#include "toolkit/services.h"

#include <array>
#include <functional>

class QPushButton;

namespace mq {

class PaletteBox;

// What the palette asks of whoever made it. Called inside the asking handler's trap: a
// failure there is reported once, by the click (or the close) that asked.
struct PaletteRequests
{
    std::function<void()> showEditor; // 内容変更
    std::function<void()> showHelp;   // ヘルプ
    std::function<void()> closed;     // the palette is being closed, which ends the program
};

// The palette: shows the profile's record, one drag source per slot. The record is its
// owner's; the palette is told it whole.
class Form1 : public FixedWindow
{
    Q_OBJECT
public:
    explicit Form1(Services services, PaletteRequests requests = {});

    void setValues(const Record &values);
    // One slot's box.
    void setValue(int slot, const QString &text);
    // What the boxes show.
    Record values() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onBoxPressed(int slot);
    void onBoxCopy(int slot);
    void onCommand1Click();
    void onHelpClick();

    Services m_services;
    PaletteRequests m_requests;
    std::array<PaletteBox *, SlotCount> Text{};
    QPushButton *Command1 = nullptr; // 内容変更
    QPushButton *btnHelp = nullptr;  // ヘルプ
};

} // namespace mq
