#pragma once

#include "core/settingkind.h"

#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QWheelEvent;

// What the value field does beyond plain typing for the kind of the setting in it, one class per
// behaviour; what it puts in the field is as if typed, never saved, and the tool still judges it.
class TValueBehaviour
{
public:
    virtual ~TValueBehaviour() = default;
    // A key pressed in the field: true when this used it.
    virtual bool KeyPress(QLineEdit &, const QKeyEvent &) { return false; }
    // The wheel turned over the field: true when this used it.
    virtual bool Wheel(QLineEdit &, const QWheelEvent &) { return false; }
};

// A whole number in a range: Up and Down (and the wheel) step it by one, Page Up and Page Down
// by a tenth of the range; for autoint, "auto" lies below the range's first.
class TNumberSteps : public TValueBehaviour
{
public:
    explicit TNumberSteps(TSettingKind kind) : FKind(std::move(kind)) {}
    bool KeyPress(QLineEdit &field, const QKeyEvent &key) override;
    bool Wheel(QLineEdit &field, const QWheelEvent &wheel) override;

private:
    bool Step(QLineEdit &field, qint64 steps) const;
    TSettingKind FKind;
};

// Values to pick: Alt+Down opens them, as it opens a combo box's list.
class TChoicesKey : public TValueBehaviour
{
public:
    explicit TChoicesKey(std::function<void()> open) : FOpen(std::move(open)) {}
    bool KeyPress(QLineEdit &field, const QKeyEvent &key) override;

private:
    std::function<void()> FOpen;
};

// The behaviours of the field for a kind; openChoices opens the values it offers.
std::vector<std::unique_ptr<TValueBehaviour>> ValueBehaviours(const TSettingKind &kind,
                                                              std::function<void()> openChoices);
