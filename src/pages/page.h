#pragma once

#include "core/task.h"

#include <QWidget>

struct TColourSet;

// What a key-down handler sets the key to when it has used the key, so that the control it was
// meant for never sees it.
inline constexpr int kKeyConsumed = 0;

// A page of the window's tab widget; the frame knows its pages only through this. It asks for
// the least height it can do with at a width, so the window can be made as low as that; its list
// or pane takes whatever height is left. It paints its own controls and says what they do while
// the window is busy.
class TPage : public QWidget
{
    Q_OBJECT

public:
    explicit TPage(QWidget *parent);

    // Its name after --tab on the command line ("settings", "models"...) and its caption, as the
    // table of pages gives them once it is made; the caption is its name to a screen reader too.
    void SetNames(const QString &tabName, const QString &caption);
    QString TabName() const { return FTabName; }
    // Reads again from the tool what the page shows: Reload while it is shown, and start-up.
    virtual TTask<> Load() = 0;
    // The user brought the page to the front.
    virtual TTask<> Shown() = 0;
    // Ctrl+F: a page with a filter puts the focus there, its text selected to type over.
    virtual bool HasFind() const { return false; }
    virtual void FocusFind() {}

    // The tab widget asks its pages this; the height they would like would make the window's
    // least height that of a roomy window. Every page answers, also one whose texts wrap into
    // no more lines on a narrower window: the tab widget asks only when the page shown does.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    // A row of its own that the window shows under the run strip, while the page has something
    // to show there (its download queue); null for none.
    virtual QWidget *StripRow() const { return nullptr; }
    // What the page still has waiting to run, as the question on closing the window names it;
    // empty for nothing.
    virtual QString Waiting() const { return {}; }
    // Changes typed and not saved yet, which a close, a Reload or another tool would drop:
    // how many, saved each as its Save does (false at the first the tool refuses, which the
    // status line then shows), or dropped.
    virtual int UnsavedCount() const { return 0; }
    virtual TTask<bool> SaveUnsaved();
    virtual void DropUnsaved() {}

    // Its part of the colour set: its own background, panels, fields and labels.
    virtual void ApplyColours(const TColourSet &colours) = 0;
    // A long action begins or ends: the buttons that could start another run go off, and come
    // back at its end unless a rule of their own keeps them off.
    virtual void BusyChanged(bool busy) = 0;

private:
    QString FTabName;
};
