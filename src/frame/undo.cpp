// The frame's side of undo: a page offers to put back its last change, and the Undo button
// beside the status line or Ctrl+Z takes the offer once.
#include "frame/mainform.h"

#include "widgets/builders.h"

#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

void TMainForm::BuildUndo()
{
    FUndoButton = AddButton(FBottomPanel, QStringLiteral("FUndoButton"), tr("Undo"), 80, this,
                            &TMainForm::UndoButtonClick);
    FUndoButton->setToolTip(tr("Undo (Ctrl+Z)"));
    FUndoButton->hide();
    // A window shortcut gives way to a field that has the focus: there Ctrl+Z is the field's own
    // undo of its typing, unless the field lets it through (the value field does once it has no
    // typing left to undo).
    auto *keys = new QShortcut(QKeySequence::Undo, this);
    keys->setContext(Qt::WindowShortcut);
    connect(keys, &QShortcut::activated, this, &TMainForm::UndoButtonClick);
}

void TMainForm::OfferUndo(std::function<void()> undo)
{
    if (FBusy)
        return;
    FUndo = std::move(undo);
    FUndoButton->setVisible(bool(FUndo));
}

void TMainForm::WithdrawUndo()
{
    FUndo = nullptr;
    FUndoButton->hide();
}

void TMainForm::UndoButtonClick()
{
    if (!FUndo || FBusy)
        return;
    // Taken before it runs: one step back, and the undo's own message is the next action.
    const std::function<void()> undo = std::move(FUndo);
    WithdrawUndo();
    undo();
}
