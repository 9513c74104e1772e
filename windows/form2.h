#pragma once

#include "profile/record.h"
#include "toolkit/fixedwindow.h"
#include "toolkit/services.h"

#include <array>
#include <functional>

class QLineEdit;
class QPushButton;

namespace mq {

// The editor: the record it was handed, its 37 typed values in entries. It collects an
// edit and hands it on; it neither keeps the profile nor touches the file.
class Form2 : public FixedWindow
{
    Q_OBJECT
public:
    // Takes the record the edit builds to whoever keeps the profile; a throw is the
    // update's failure, reported by the click, and keeps the editor open.
    using Update = std::function<void(const Record &entries)>;

    // Loads the entries from `start`, the record as the palette shows it when it opens.
    Form2(Services services, const Record &start, Update update);

private:
    void load(const Record &start);
    QString entry(int slot) const;
    void setEntry(int slot, const QString &text);
    Record entries() const;

    void onCommand1Click(int index);
    void onUpdateClick();
    void onCancelClick();

    Services m_services;
    Update m_update;
    // The record it started from, for the slots without an entry (the derived ones): the
    // update derives them afresh, a group's clear button empties them with its entries.
    Record m_start;
    // Each control array indexed as the design numbers it; a derived slot has no entry.
    std::array<QWidget *, SlotCount> Text{};
    std::array<QLineEdit *, 46> 項目{};
    std::array<QPushButton *, 6> Command1{};
    QPushButton *btn内容更新 = nullptr;
    QPushButton *btnキャンセル = nullptr;
};

} // namespace mq
